#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class DatabaseEngine;

// What the holiday schedule shows: which holidays and in which order.
struct HolidayQueryState
{
    enum Selection { AllHolidays = 0, CurrentYear = 1, CurrentMonth = 2 };
    enum SortKey { ByDescription = 0, ByDate = 1, ByMonthDay = 2, ByDayOff = 3, ByRecurring = 4 };

    int SelectWhich = AllHolidays;
    bool DaysOffOnly = false;
    int SortBy = ByDate;
    bool SortDescending = false;
};

// The query texts of the holiday table, in the engine's dialect. Pure: the
// dates come from the arguments, and no text from a user is ever part of them.
namespace HolidayQueries {

// The first and the last day of a date's month (the last is the day before the
// first of the next month, 28 or 29 in February).
[[nodiscard]] QDate firstOfMonth(const QDate &date);
[[nodiscard]] QDate lastOfMonth(const QDate &date);

// The calendar's query of the days of one month that have dated holidays, in
// date order: one row per day, as the marks and the search for the day's
// holiday need no more.
[[nodiscard]] QString MonthHolidaySql(const QDate &dayInMonth, const DatabaseEngine &engine);
[[nodiscard]] QString MonthHolidaySql(const QDate &dayInMonth);
// The same with its two dates bound rather than written out, so that the
// statement is prepared once for every month.
struct BoundQuery
{
    QString text;
    QVariantList values;
};
[[nodiscard]] BoundQuery MonthHolidayQuery(const QDate &dayInMonth, const DatabaseEngine &engine);
// The days from first to last that have dated holidays, one row each, ascending.
[[nodiscard]] BoundQuery DatedDaysQuery(const QDate &first, const QDate &last, const DatabaseEngine &engine);
// The same rows from the table of days with holidays that the database keeps
// beside the table (absent from a file that could not be written since).
[[nodiscard]] BoundQuery DatedDaysFromDaysQuery(const QDate &first, const QDate &last, const DatabaseEngine &engine);
// The holidays dated from first to last, by date (ties by Counter): every field
// but MonthDay, the schedule's sort key, so that the rows are read whole rather
// than by the schedule's keyed reads.
[[nodiscard]] BoundQuery RangeHolidaysQuery(const QDate &first, const QDate &last, const DatabaseEngine &engine);

// The holidays that may fall on a day, for its tooltip: those dated that day
// and the recurring ones of its month and day (of 1 March also those of
// 29 February), in no order. FallsOn then keeps those the calendar marks on the day.
[[nodiscard]] BoundQuery DayHolidaysQuery(const QDate &day, const DatabaseEngine &engine);
[[nodiscard]] bool FallsOn(const QDate &holidayDate, bool recurring, const QDate &day);
// The calendar's query of every recurring holiday, in date order.
[[nodiscard]] QString RecurringHolidaySql(const DatabaseEngine &engine);
[[nodiscard]] QString RecurringHolidaySql();
// The same with one row a month and day of the text as stored (the first by
// date), for the list the calendar keeps of them: a few hundred rows where a
// table holds thousands of recurring holidays. SQLite's.
[[nodiscard]] QString RecurringMonthDaySql(const DatabaseEngine &engine);

} // namespace HolidayQueries

// The schedule's query for its state; the year and month selections are those
// of currentDate. Example (SQLite): year 1994, days off only, by date descending:
//   Select * from Holidays Where ((Date>='1994-01-01' and Date<='1994-12-31') AND (DayOff<>0))
//   Order by Date Desc, Description COLLATE LocaleNoCase
[[nodiscard]] QString BuildHolidaySql(const HolidayQueryState &state, const QDate &currentDate,
                                      const DatabaseEngine &engine);
[[nodiscard]] QString BuildHolidaySql(const HolidayQueryState &state, const QDate &currentDate);
