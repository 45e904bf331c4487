#pragma once

#include "state/programstate.h"

#include <QDate>
#include <QLocale>

#include <optional>

// Which day starts a week and which week is the first of a year: ISO 8601
// (Monday, the week holding at least four days of January) or a locale's own
// (the United States: Sunday, the week holding 1 January).
struct WeekRule
{
    Qt::DayOfWeek firstDay = Qt::Monday;
    // How many days of January the first week of a year holds at least (1..7).
    int minimalDays = 4;

    friend bool operator==(const WeekRule &a, const WeekRule &b)
    {
        return a.firstDay == b.firstDay && a.minimalDays == b.minimalDays;
    }
};

namespace WeekRules {

[[nodiscard]] WeekRule Iso();
// The locale's first day (Qt's locale data) and first-week rule (ICU's).
[[nodiscard]] WeekRule OfLocale(const QLocale &locale);

// The day in the grid's first column for a "First Day of Week" setting.
[[nodiscard]] Qt::DayOfWeek FirstDay(WeekStart start, const QLocale &locale);
// The rule the week-number column counts by: the locale's with Locale, else ISO.
[[nodiscard]] WeekRule NumberRule(WeekStart start, const QLocale &locale);

// The week of a date under a rule, and the year that week belongs to
// (31 December 2024 is in week 1 of 2025 under ISO).
struct WeekOfYear
{
    int week = 0;
    int year = 0;
};
[[nodiscard]] WeekOfYear WeekOf(const QDate &date, const WeekRule &rule);
// The number a grid row starting on `rowStart` shows: the week of the row's day
// that starts a week under the rule (so a Sunday row shows its Monday's ISO week).
[[nodiscard]] int RowWeekNumber(const QDate &rowStart, const WeekRule &rule);

// The column (1..7) of a weekday in a grid whose first column is `firstDay`.
[[nodiscard]] int ColumnOf(Qt::DayOfWeek day, Qt::DayOfWeek firstDay);
// The weekday in a column (1..7).
[[nodiscard]] Qt::DayOfWeek DayInColumn(int column, Qt::DayOfWeek firstDay);

// "Sunday", "Monday", "Locale" in any letter case; anything else is nothing.
[[nodiscard]] std::optional<WeekStart> WeekStartFromText(const QString &text);
[[nodiscard]] QString WeekStartText(WeekStart start);

} // namespace WeekRules
