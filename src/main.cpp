#include "calendar/formcalendar.h"
#include "calendar/pickmode.h"
#include "platform/screen/svgpicture.h"
#include "support/endrequests.h"
#include "support/startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const PickOptions::Request pick = PickOptions::parse(arguments);
    if (!pick.error.isEmpty()) {
        std::fprintf(stderr, "OrvClndr: %s\n", qPrintable(pick.error));
        return PickOptions::ExitUsage;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan Calendar"));
    QApplication::setWindowIcon(SvgIcon(QStringLiteral(":/icons/org.orvan.OrvClndr.svg")));
    if (pick.pick)
        return RunPickMode(pick);
    // The program ends through Terminate alone. A hidden calendar leaves no
    // window when a question about the settings closes, and ending the loop
    // then would make every later question return unanswered.
    QApplication::setQuitOnLastWindowClosed(false);
    FormCalendar *calendar = nullptr;
    // A signal or the end of the session ends the calendar as a close does.
    EndRequests ends;
    QObject::connect(&ends, &EndRequests::endRequested, &app, [&calendar] {
        if (calendar)
            calendar->Terminate();
        else
            QCoreApplication::exit(0);
    });
    if (!Main([&calendar] {
            calendar = new FormCalendar;
            calendar->show();
        }))
        return 0;
    const int code = QApplication::exec();
    delete calendar;
    return code;
}
