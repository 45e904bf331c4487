/*
 * Answers questions about holidays and working days, writing each answer to the output stream and
 * returning an exit status. The commands hand answer() a lambda; it checks that the database
 * exists, builds a WorkingDays for the given week, runs the lambda and reports a failed
 * DatabaseStatus on the error stream. A lambda changes the exit status only where success has two
 * meanings, as in IsDayOff.
 */
#include "orvholidays/workdaycommands.h"

#include "orvholidays/holidaycommands.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holidayservice.h"

#include <QTextStream>

#include <algorithm>
#include <functional>

namespace WorkdayCommands {

using HolidayCommands::Failed;
using HolidayCommands::Streams;

namespace {

bool failed(const QString &database, const DatabaseStatus &status, Streams streams)
{
    if (status)
        return false;
    // An out-of-range result carries its own sentence, so it is printed without the database's
    // name.
    if (WorkingDays::isOutOfRange(status)) {
        streams.err << status.cause << Qt::endl;
        return true;
    }
    streams.err << HolidayCommands::DatabaseCause(database, status) << Qt::endl;
    return true;
}

} // namespace

namespace {

// One question on the database: `ask` writes the answer, sets the exit status
// and gives how the database answered.
int answer(const QString &database, const WorkingWeek &week, Streams streams, int failure,
           const std::function<DatabaseStatus(WorkingDays &, int &)> &ask)
{
    if (!HolidayCommands::DatabaseExists(database, streams))
        return failure;
    HolidayService service(database);
    WorkingDays days(service, week);
    int code = 0;
    // A failed status overrides whatever the lambda put in code, so the caller's failure value is
    // what comes back.
    if (failed(database, ask(days, code), streams))
        return failure;
    streams.out.flush();
    return code;
}

} // namespace

int Days(const QString &database, const QDate &first, const QDate &last, bool daysOffOnly, Streams streams)
{
    return answer(database, WorkingWeek(), streams, Failed, [&](WorkingDays &days, int &) {
        // A few years at a time, so that a range of centuries never sits in memory whole.
        constexpr int YearsAtOnce = 25;
        // Later steps start on 1 January: from 2010-05-03 the first step ends on 2034-12-31 and
        // the next begins on 2035-01-01, so no day is missed or read twice. When first is after
        // last nothing is written and the status is 0.
        for (QDate from = first; from <= last; from = QDate(from.year() + YearsAtOnce, 1, 1)) {
            const QDate to = std::min(last, QDate(from.year() + YearsAtOnce - 1, 12, 31));
            const auto holidays = days.holidaysBetween(from, to, daysOffOnly);
            // Rows of earlier steps are already in the stream by now; only the exit status tells
            // that the list is incomplete.
            if (!holidays)
                return holidays.status;
            for (const PlacedHoliday &h : holidays.value)
                streams.out << h.date.toString(Qt::ISODate) << '\t' << HolidayCommands::EscapedField(h.description)
                            << '\t' << (h.dayOff ? "Yes" : "No") << '\n';
        }
        return DatabaseStatus();
    });
}

int Workdays(const QString &database, const WorkingWeek &week, const QDate &first, const QDate &last, Streams streams)
{
    return answer(database, week, streams, Failed, [&](WorkingDays &days, int &) {
        const auto count = days.between(first, last);
        if (count)
            streams.out << count.value << '\n';
        return count.status;
    });
}

int AddWorkdays(const QString &database, const WorkingWeek &week, const QDate &day, qint64 n, Streams streams)
{
    return answer(database, week, streams, Failed, [&](WorkingDays &days, int &) {
        const auto found = days.add(day, n);
        if (found)
            streams.out << found.value.toString(Qt::ISODate) << '\n';
        return found.status;
    });
}

int IsDayOff(const QString &database, const WorkingWeek &week, const QDate &day, Streams streams)
{
    return answer(database, week, streams, DayOffUnknown, [&](WorkingDays &days, int &code) {
        const auto reason = days.dayOffReason(day);
        if (reason.value)
            streams.out << HolidayCommands::EscapedField(*reason.value) << '\n';
        // A failed lookup may also leave the value empty and set 1 here, but answer() then returns
        // DayOffUnknown instead.
        code = reason.value ? 0 : 1;
        return reason.status;
    });
}

} // namespace WorkdayCommands
