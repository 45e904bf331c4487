#include "calendar/formcalendar.h"
#include "calendar/pickmode.h"
#include "platform/screen/svgpicture.h"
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
    FormCalendar *calendar = nullptr;
    if (!Main([&calendar] {
            calendar = new FormCalendar;
            calendar->show();
        }))
        return 0;
    const int code = QApplication::exec();
    delete calendar;
    return code;
}
