/*
 * Converts between days and grid cells, and works out the dates that navigation steps lead to. The
 * grid side is plain arithmetic on the cell of day 1. The step side builds a candidate date and
 * passes it through one range check, so a caller gets either a date in range or nothing.
 */
#include "calendar/month/monthgrid.h"

#include "platform/datetime/datetext.h"
#include "support/utilities.h"

namespace MonthGrid {

// 1 March 2027 is a Monday: with Sunday first, (1 - 7 + 7) % 7 + 1 puts it in cell 2. Adding 7
// keeps the remainder from going negative.
int FirstBoxOf(int year, int month, Qt::DayOfWeek firstDay)
{
    // Qt counts Monday = 1 ... Sunday = 7.
    return (QDate(year, month, 1).dayOfWeek() - int(firstDay) + 7) % 7 + 1;
}

int DaysIn(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

int CellOfDay(int day, int firstBox)
{
    return day + firstBox - 1;
}

int DayInCell(int cell, int firstBox, int daysInMonth)
{
    if (cell == DotCell || cell < firstBox || cell > firstBox + daysInMonth - 1)
        return 0;
    return cell - firstBox + 1;
}

} // namespace MonthGrid

namespace DateStep {
namespace {

std::optional<QDate> checked(const QDate &date)
{
    return DateText::inRange(date) ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> monthStep(const QDate &current, int delta)
{
    int month = current.month() + delta;
    int year = current.year();
    // One correction is enough, because delta is 1 or -1.
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month < 1) {
        month = 12;
        --year;
    }
    if (year < DateText::FirstYear || year > DateText::LastYear)
        return std::nullopt;
    // The target month may be shorter: a month after 31 January would otherwise be 31 February,
    // which QDate holds as invalid.
    return checked(QDate(year, month, ClampDayToMonth(current.day(), month, year)));
}

std::optional<QDate> yearStep(const QDate &current, int delta)
{
    const int year = current.year() + delta;
    if (year < DateText::FirstYear || year > DateText::LastYear)
        return std::nullopt;
    // Only 29 February can be missing from the same month of another year.
    return checked(QDate(year, current.month(), ClampFeb29(current.day(), current.month())));
}

} // namespace

std::optional<QDate> MoveBy(const QDate &current, qint64 days)
{
    return checked(current.addDays(days));
}

std::optional<QDate> NextMonth(const QDate &current)
{
    return monthStep(current, 1);
}
std::optional<QDate> PreviousMonth(const QDate &current)
{
    return monthStep(current, -1);
}
std::optional<QDate> NextYear(const QDate &current)
{
    return yearStep(current, 1);
}
std::optional<QDate> PreviousYear(const QDate &current)
{
    return yearStep(current, -1);
}

std::optional<QDate> FirstDayOfYear(const QDate &current)
{
    return checked(QDate(current.year(), 1, 1));
}

std::optional<QDate> LastDayOfYear(const QDate &current)
{
    return checked(QDate(current.year(), 12, 31));
}

} // namespace DateStep
