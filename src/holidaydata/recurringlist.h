#pragma once

#include <QDate>

#include <optional>
#include <utility>
#include <vector>

// The calendar's recurring holidays: one entry per month and day (in the
// reference year 1994), ascending, each with the Counter of the holiday it came
// from.
struct RecurringList
{
    std::vector<QDate> RecurringDates;
    std::vector<qint64> RecurringCounters;

    // Index of the last entry; -1 when there are no recurring holidays.
    [[nodiscard]] int RecurringLast() const { return int(RecurringDates.size()) - 1; }
    // The entries that fall in a month, as [lo, hi]; nothing when none do.
    [[nodiscard]] std::optional<std::pair<int, int>> rangeOfMonth(int month) const;
    // The Counter for a month and day in the reference year.
    [[nodiscard]] std::optional<qint64> counterOf(const QDate &monthDay) const;
};

// A recurring holiday as the calendar's query returns it.
struct RecurringRow
{
    QDate date;
    qint64 counter = 0;
};

// Builds the list from rows in query order (by Date). When several holidays
// share a month and day, the first of them in that order keeps its Counter.
// Rows without a date are left out. O(n log n).
[[nodiscard]] RecurringList BuildRecurringList(const std::vector<RecurringRow> &rows);
