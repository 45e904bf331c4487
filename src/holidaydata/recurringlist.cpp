/*
 * Turns recurring holidays into two parallel vectors, month-days and Counters, and looks them up
 * by binary search. Both lookups depend on the ascending, duplicate-free order that
 * BuildRecurringList produces, and on one index meaning the same holiday in both vectors.
 */
#include "holidaydata/recurringlist.h"

#include "holidaydata/holiday.h"

#include <algorithm>

RecurringList BuildRecurringList(const std::vector<RecurringRow> &rows)
{
    struct Entry
    {
        QDate monthDay;
        qint64 counter;
    };
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const RecurringRow &row : rows) {
        if (row.date.isValid())
            entries.push_back({MonthDayOf(row.date), row.counter});
    }
    // Stable, so that among equal month-days the query's first comes first and is kept.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.monthDay < b.monthDay; });
    // Drops only neighbours that are equal, hence the sort before it; what lies past `end` is
    // leftover.
    const auto end = std::unique(entries.begin(), entries.end(),
                                 [](const Entry &a, const Entry &b) { return a.monthDay == b.monthDay; });
    RecurringList list;
    list.RecurringDates.reserve(size_t(end - entries.begin()));
    list.RecurringCounters.reserve(size_t(end - entries.begin()));
    for (auto it = entries.begin(); it != end; ++it) {
        list.RecurringDates.push_back(it->monthDay);
        list.RecurringCounters.push_back(it->counter);
    }
    return list;
}

std::optional<std::pair<int, int>> RecurringList::rangeOfMonth(int month) const
{
    const QDate first(MonthDayYear, month, 1);
    // Going by the next month's first day suits every month length; December passes through 1
    // January.
    const QDate last = first.addMonths(1).addDays(-1);
    const auto lo = std::lower_bound(RecurringDates.begin(), RecurringDates.end(), first);
    const auto hi = std::upper_bound(RecurringDates.begin(), RecurringDates.end(), last);
    if (lo == hi)
        return std::nullopt;
    // `hi` is one past the month, hence the -1: entries 1 May and 8 May at indexes 1 and 2 give
    // (1, 2).
    return std::make_pair(int(lo - RecurringDates.begin()), int(hi - RecurringDates.begin()) - 1);
}

std::optional<qint64> RecurringList::counterOf(const QDate &monthDay) const
{
    const auto found = std::lower_bound(RecurringDates.begin(), RecurringDates.end(), monthDay);
    // lower_bound stops at the next later day when the one asked for is absent.
    if (found == RecurringDates.end() || *found != monthDay)
        return std::nullopt;
    return RecurringCounters[size_t(found - RecurringDates.begin())];
}
