#include "calendar/calendarprogram.h"

#include "calendar/formcalendar.h"
#include "calendar/pickmode.h"
#include "platform/screen/svgpicture.h"
#include "support/startup.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

QString CheckCalendarArguments(const QStringList &arguments)
{
    return PickOptions::parse(arguments).error;
}

int RunCalendar(const QCommandLineParser &, const QStringList &arguments)
{
    QApplication::setWindowIcon(SvgIcon(QStringLiteral(":/icons/org.orvan.OrvClndr.svg")));
    // From the command line as given: on X11 the application object takes
    // --title for its own. CheckCalendarArguments has refused what does not read.
    const PickOptions::Request pick = PickOptions::parse(arguments);
    if (pick.pick)
        return RunPickMode(pick);

    std::unique_ptr<FormCalendar> calendar;
    if (!Main([&calendar] {
            calendar = std::make_unique<FormCalendar>();
            calendar->show();
        }))
        return 0;
    return QApplication::exec();
}
