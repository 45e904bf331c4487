/*
 * Builds the SQL of the holiday table as text, leaving whatever differs between databases (date
 * literals, yes/no tests, month and day, sort terms) to the DatabaseEngine passed in. The queries
 * returned as BoundQuery carry question marks and the values for them, in the same order; the
 * others have their dates written into the text. Nothing is run here and no state is kept.
 * DayHolidaysQuery selects more than a day shows, so its rows have to pass FallsOn afterwards.
 */
#include "holidaydata/holidayqueries.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holiday.h"

namespace {

using namespace HolidayFields;

// Both ends are included. The outer parentheses keep the range whole when BuildHolidaySql joins it
// to another condition with AND.
QString dateRange(const QDate &first, const QDate &last, const DatabaseEngine &engine)
{
    return QStringLiteral("(") + Date + QStringLiteral(">=") + engine.dateLiteral(first) + QStringLiteral(" and ")
        + Date + QStringLiteral("<=") + engine.dateLiteral(last) + QStringLiteral(")");
}

} // namespace

namespace HolidayQueries {

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate lastOfMonth(const QDate &date)
{
    // December has to roll into the next year: for 10 December 1994 the month becomes 13, so 1 and
    // 1995, and the day before 1 January 1995 is 31 December 1994. For February 1996 the day
    // before 1 March is the 29th.
    int month = date.month() + 1;
    int year = date.year();
    if (month > 12) {
        month = 1;
        ++year;
    }
    return QDate(year, month, 1).addDays(-1);
}

QString MonthHolidaySql(const QDate &dayInMonth, const DatabaseEngine &engine)
{
    return QStringLiteral("Select Distinct Date from ") + Table + QStringLiteral(" Where ")
        + dateRange(firstOfMonth(dayInMonth), lastOfMonth(dayInMonth), engine) + QStringLiteral(" Order by ") + Date;
}

BoundQuery DatedDaysQuery(const QDate &first, const QDate &last, const DatabaseEngine &engine)
{
    return {QStringLiteral("Select Distinct Date from ") + Table + QStringLiteral(" Where (") + Date
                + QStringLiteral(">=? and ") + Date + QStringLiteral("<=?) Order by ") + Date,
            {engine.toStored(HolidayFields::Kind::Date, first), engine.toStored(HolidayFields::Kind::Date, last)}};
}

BoundQuery DatedDaysFromDaysQuery(const QDate &first, const QDate &last, const DatabaseEngine &engine)
{
    // There is no Distinct, so one row a day relies on HolidayDays holding each day once. Exists
    // drops days whose holidays are gone. Both tables have a Date, so the inner comparison names
    // the table on each side; a bare Date there would mean the inner table's own.
    return {QStringLiteral("Select Date from HolidayDays Where (") + Date + QStringLiteral(">=? and ") + Date
                + QStringLiteral("<=?) and Exists (Select 1 from ") + Table + QStringLiteral(" Where ") + Table
                + QLatin1Char('.') + Date + QStringLiteral(" = HolidayDays.") + Date + QStringLiteral(") Order by ")
                + Date,
            {engine.toStored(HolidayFields::Kind::Date, first), engine.toStored(HolidayFields::Kind::Date, last)}};
}

BoundQuery MonthHolidayQuery(const QDate &dayInMonth, const DatabaseEngine &engine)
{
    return DatedDaysQuery(firstOfMonth(dayInMonth), lastOfMonth(dayInMonth), engine);
}

BoundQuery RangeHolidaysQuery(const QDate &first, const QDate &last, const DatabaseEngine &engine)
{
    return {QStringLiteral("Select Counter, Description, Date, DayOff, Recurring from ") + Table
                + QStringLiteral(" Where (") + Date + QStringLiteral(">=? and ") + Date
                + QStringLiteral("<=?) Order by ") + Date + QStringLiteral(", ") + Counter,
            {engine.toStored(HolidayFields::Kind::Date, first), engine.toStored(HolidayFields::Kind::Date, last)}};
}

BoundQuery DayHolidaysQuery(const QDate &day, const DatabaseEngine &engine)
{
    // On 1 March the last value is 29 February. On other days the day's own month and day is bound
    // twice, so the text and its four values keep one shape: 5 July binds (7, 5) and (7, 5), 1
    // March binds (3, 1) and (2, 29).
    const bool firstOfMarch = day.month() == 3 && day.day() == 1;
    // Shared by both halves, since Union All matches columns by position.
    const QString columns = QStringLiteral("Select Counter, Description, DayOff, Date, Recurring from ") + Table;
    // Bound twice: the first half takes the holidays dated this day, and the second excludes them
    // with <>. Union All removes no duplicates, so a recurring holiday dated this very day would
    // otherwise come twice.
    const QVariant stored = engine.toStored(HolidayFields::Kind::Date, day);
    // Two parts and no order, so that each reads through its own index (the day's
    // date, the recurring ones) instead of the whole table in date order.
    return {columns + QStringLiteral(" Where ") + Date + QStringLiteral("=? Union All ") + columns
                + QStringLiteral(" Where ") + engine.isYes(Recurring) + QStringLiteral(" And ") + Date
                + QStringLiteral("<>? And (") + engine.monthAndDay(Date) + QStringLiteral("=? Or ")
                + engine.monthAndDay(Date) + QStringLiteral("=?)"),
            {stored, stored, DatabaseEngine::monthAndDayValue(day.month(), day.day()),
             firstOfMarch ? DatabaseEngine::monthAndDayValue(2, 29)
                          : DatabaseEngine::monthAndDayValue(day.month(), day.day())}};
}

bool FallsOn(const QDate &holidayDate, bool recurring, const QDate &day)
{
    if (holidayDate == day)
        return true;
    // 29 February has no place in the reference year: it is marked on 1 March.
    const bool leapDay = day.month() == 2 && day.day() == 29;
    // A recurring holiday of 29 February 1996 falls on 1 March 1997, as both give 1 March in the
    // reference year. Without the leapDay test a recurring 1 March holiday would also show on 29
    // February. One dated on that exact day has already returned true above.
    return recurring && !leapDay && MonthDayOf(holidayDate) == MonthDayOf(day);
}

QString MonthHolidaySql(const QDate &dayInMonth)
{
    return MonthHolidaySql(dayInMonth, HolidayEngine());
}

QString RecurringHolidaySql(const DatabaseEngine &engine)
{
    // Recurring holidays without a date are selected too; HolidayService::recurringHolidays skips
    // them.
    return QStringLiteral("Select Counter, Date From ") + Table + QStringLiteral(" Where (") + engine.isYes(Recurring)
        + QStringLiteral(") Order by ") + Date;
}

QString RecurringHolidaySql()
{
    return RecurringHolidaySql(HolidayEngine());
}

// Groups by characters 6 to 10 of the stored date, so 1990-12-25 and 1994-12-25 both fall under
// 12-25, and the row given is 1990-12-25 with its Counter. This depends on dates being stored as
// year-month-day text.
QString RecurringMonthDaySql(const DatabaseEngine &engine)
{
    // SQLite gives a bare column of the row whose min() it gives. Holidays
    // without a date have no place in the list: an empty date in the answer is one that did not read.
    return QStringLiteral("Select Counter, min(") + Date + QStringLiteral(") As ") + Date + QStringLiteral(" From ")
        + Table + QStringLiteral(" Where (") + engine.isYes(Recurring) + QStringLiteral(") and ") + Date
        + QStringLiteral(" is not Null Group by substr(") + Date + QStringLiteral(", 6, 5) Order by ") + Date;
}

} // namespace HolidayQueries

QString BuildHolidaySql(const HolidayQueryState &state, const QDate &currentDate, const DatabaseEngine &engine)
{
    QString sql = QStringLiteral("Select * from ") + Table;

    QString dates;
    // Any other SelectWhich leaves the range empty and so selects all dates. A range also drops
    // holidays without a date, because a comparison with Null is not true.
    if (state.SelectWhich == HolidayQueryState::CurrentYear)
        dates = dateRange(QDate(currentDate.year(), 1, 1), QDate(currentDate.year(), 12, 31), engine);
    else if (state.SelectWhich == HolidayQueryState::CurrentMonth)
        dates = dateRange(HolidayQueries::firstOfMonth(currentDate), HolidayQueries::lastOfMonth(currentDate), engine);
    const QString daysOff = state.DaysOffOnly ? QStringLiteral("(") + engine.isYes(DayOff) + QStringLiteral(")")
                                              : QString();
    if (!dates.isEmpty() && !daysOff.isEmpty())
        sql += QStringLiteral(" Where (") + dates + QStringLiteral(" AND ") + daysOff + QStringLiteral(")");
    else if (!dates.isEmpty())
        sql += QStringLiteral(" Where ") + dates;
    else if (!daysOff.isEmpty())
        sql += QStringLiteral(" Where ") + daysOff;

    // Only the first key turns round; the keys that break ties stay ascending. By month and day
    // descending, 25 December comes before 1 January, but holidays of the same day still run from
    // the earliest date on.
    const bool down = state.SortDescending;
    const QString comma = QStringLiteral(", ");
    auto key = [&engine](const QString &field, bool descending = false) { return engine.orderTerm(field, descending); };
    sql += QStringLiteral(" Order by ");
    switch (state.SortBy) {
    case HolidayQueryState::ByDescription:
        sql += key(Description, down) + comma + key(Date);
        break;
    case HolidayQueryState::ByMonthDay:
        sql += key(MonthDay, down) + comma + key(Date) + comma + key(Description);
        break;
    case HolidayQueryState::ByDayOff:
        sql += key(DayOff, down) + comma + key(Date);
        break;
    case HolidayQueryState::ByRecurring:
        sql += key(Recurring, down) + comma + key(Description);
        break;
    // A SortBy outside the enum falls back to date order, so the text never ends in a bare Order
    // by.
    case HolidayQueryState::ByDate:
    default:
        sql += key(Date, down) + comma + key(Description);
        break;
    }
    // Comes after the last key, as the engine's addition closes the order clause.
    sql += engine.orderTail();
    return sql;
}

QString BuildHolidaySql(const HolidayQueryState &state, const QDate &currentDate)
{
    // Uses HolidayEngine(), the same engine HolidayService takes when none is given.
    return BuildHolidaySql(state, currentDate, HolidayEngine());
}
