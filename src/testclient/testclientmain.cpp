#include "testclient/testclientmain.h"

#include "settings/filelocations.h"
#include "state/programstate.h"
#include "testclient/formtestcalendar.h"

#include <QCoreApplication>

std::unique_ptr<FormTestCalendar> TestClientMain()
{
    QString appPath = QCoreApplication::applicationDirPath();
    Globals.AppPath = AddBackslash(appPath);
    // Beside the client, or the installed help file (the calendar it starts is
    // beside it either way).
    Globals.HelpFile = LocateProgramFiles(Globals.AppPath).helpFile;
    auto form = std::make_unique<FormTestCalendar>();
    form->show();
    return form;
}
