#include "testclient/testclientmain.h"

#include "support/state/programstate.h"
#include "support/utilities.h"
#include "testclient/formtestcalendar.h"

#include <QCoreApplication>

std::unique_ptr<FormTestCalendar> TestClientMain()
{
    QString appPath = QCoreApplication::applicationDirPath();
    Globals.AppPath = AddBackslash(appPath);
    // The name keeps its letter case: file names are case-sensitive here.
    Globals.HelpFile = Globals.AppPath + QStringLiteral("OrvClndr.Hlp");
    auto form = std::make_unique<FormTestCalendar>();
    form->show();
    return form;
}
