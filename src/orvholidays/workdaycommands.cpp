#include "orvholidays/workdaycommands.h"

#include "holidaydata/databaseengine.h"
#include "holidaydata/holidayservice.h"

#include <QFileInfo>
#include <QTextStream>

namespace WorkdayCommands {

using HolidayCommands::Failed;
using HolidayCommands::Streams;

namespace {

bool failed(const QString &database, const DatabaseStatus &status, Streams streams)
{
    if (status)
        return false;
    if (WorkingDays::isOutOfRange(status)) {
        streams.err << status.cause << Qt::endl;
        return true;
    }
    streams.err << QStringLiteral("the holiday database %1 cannot be used: %2").arg(database, status.cause) << Qt::endl;
    return true;
}

// Reading a database that is not there would make an empty one.
bool exists(const QString &database, Streams streams)
{
    // A server's database is not a file.
    if (QFileInfo::exists(database) || !HolidayEngine().isFile())
        return true;
    streams.err << QStringLiteral("there is no holiday database at %1").arg(database) << Qt::endl;
    return false;
}

} // namespace

int Days(const QString &database, const QDate &first, const QDate &last, bool daysOffOnly, Streams streams)
{
    if (!exists(database, streams))
        return Failed;
    HolidayService service(database);
    WorkingDays days(service, WorkingWeek());
    const auto holidays = days.holidaysBetween(first, last, daysOffOnly);
    if (failed(database, holidays.status, streams))
        return Failed;
    for (const PlacedHoliday &h : holidays.value)
        streams.out << h.date.toString(Qt::ISODate) << '\t' << h.description << '\t' << (h.dayOff ? "Yes" : "No")
                    << '\n';
    streams.out.flush();
    return 0;
}

int Workdays(const QString &database, const WorkingWeek &week, const QDate &first, const QDate &last, Streams streams)
{
    if (!exists(database, streams))
        return Failed;
    HolidayService service(database);
    WorkingDays days(service, week);
    const auto count = days.between(first, last);
    if (failed(database, count.status, streams))
        return Failed;
    streams.out << count.value << Qt::endl;
    return 0;
}

int AddWorkdays(const QString &database, const WorkingWeek &week, const QDate &day, qint64 n, Streams streams)
{
    if (!exists(database, streams))
        return Failed;
    HolidayService service(database);
    WorkingDays days(service, week);
    const auto found = days.add(day, n);
    if (failed(database, found.status, streams))
        return Failed;
    streams.out << found.value.toString(Qt::ISODate) << Qt::endl;
    return 0;
}

int IsDayOff(const QString &database, const WorkingWeek &week, const QDate &day, Streams streams)
{
    if (!exists(database, streams))
        return DayOffUnknown;
    HolidayService service(database);
    WorkingDays days(service, week);
    const auto reason = days.dayOffReason(day);
    if (failed(database, reason.status, streams))
        return DayOffUnknown;
    if (!reason.value)
        return 1;
    streams.out << *reason.value << Qt::endl;
    return 0;
}

} // namespace WorkdayCommands
