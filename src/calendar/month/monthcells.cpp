/*
 * Builds a month's picture as plain data: first the marks by day, then the 42 cells that join
 * those marks with MonthGrid's day layout and the highlight. Nothing is kept between calls, so two
 * results can be compared to find the cells that changed.
 */
#include "calendar/month/monthcells.h"

#include "calendar/month/monthgrid.h"
#include "holidaydata/recurringlist.h"

MonthMarks MarksOfMonth(int year, int month, const std::vector<QDate> &datedDays, const RecurringList &recurring)
{
    MonthMarks marks{};
    for (const QDate &date : datedDays) {
        if (date.year() == year && date.month() == month)
            marks[size_t(date.day())] = DayMark::Dated;
    }
    // Runs after the dated pass, so that a day with both kinds ends as Recurring. The last index
    // of the range is inclusive.
    if (const auto range = recurring.rangeOfMonth(month)) {
        for (int i = range->first; i <= range->second; ++i)
            marks[size_t(recurring.RecurringDates[size_t(i)].day())] = DayMark::Recurring;
    }
    return marks;
}

MonthCells CellsOfMonth(int year, int month, const MonthMarks *marks, int selectedBox, Qt::DayOfWeek firstDay)
{
    MonthCells shown;
    const int firstBox = MonthGrid::FirstBoxOf(year, month, firstDay);
    const int lastDay = MonthGrid::DaysIn(year, month);
    for (int i = 1; i <= MonthGrid::CellCount; ++i) {
        DayCell &cell = shown.cell(i);
        cell.day = MonthGrid::DayInCell(i, firstBox, lastDay);
        if (marks && cell.day > 0)
            cell.mark = (*marks)[size_t(cell.day)];
        cell.selected = i == selectedBox;
    }
    return shown;
}

QByteArray MonthCells::text() const
{
    QByteArray bytes;
    bytes.reserve(int(cells.size()));
    for (const DayCell &c : cells) {
        char ch = c.day == 0 ? '.' : c.mark == DayMark::Dated ? 'd' : c.mark == DayMark::Recurring ? 'r' : 'o';
        // The shift to upper case only suits letters: 'd' becomes 'D', while '.' needs '_' of its
        // own.
        if (c.selected)
            ch = ch == '.' ? '_' : char(ch - 'a' + 'A');
        bytes += ch;
    }
    return bytes;
}
