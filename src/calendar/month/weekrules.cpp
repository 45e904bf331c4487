/*
 * Works out week numbers and weekday columns for any first day of the week. Week numbers rest on
 * two helpers: one goes back to the start of a date's week, the other finds where week 1 of a year
 * begins. The number is the count of whole weeks between those two starts, plus one.
 */
#include "calendar/month/weekrules.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <memory>

namespace WeekRules {
namespace {

// The first day of the week that holds `date`.
QDate weekStart(const QDate &date, Qt::DayOfWeek firstDay)
{
    return date.addDays(-((date.dayOfWeek() - int(firstDay) + 7) % 7));
}

// ISO for 2027: 1 January is a Friday, and its week starts on Monday 28 December and holds 3 days
// of January. That is fewer than 4, so week 1 starts on 4 January.
QDate firstWeekStart(int year, const WeekRule &rule)
{
    const QDate january1(year, 1, 1);
    const QDate start = weekStart(january1, rule.firstDay);
    const qint64 daysOfJanuary = 7 - start.daysTo(january1);
    return daysOfJanuary >= rule.minimalDays ? start : start.addDays(7);
}

} // namespace

WeekRule Iso()
{
    return {Qt::Monday, 4};
}

WeekRule OfLocale(const QLocale &locale)
{
    WeekRule rule{locale.firstDayOfWeek(), 1};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale, status));
    // When ICU gives no calendar the rule keeps 1: the week that holds 1 January is the first.
    if (U_SUCCESS(status) && calendar)
        rule.minimalDays = qBound(1, int(calendar->getMinimalDaysInFirstWeek()), 7);
    return rule;
}

Qt::DayOfWeek FirstDay(WeekStart start, const QLocale &locale)
{
    switch (start) {
    case WeekStart::Monday:
        return Qt::Monday;
    case WeekStart::Locale:
        return locale.firstDayOfWeek();
    case WeekStart::Sunday:
        break;
    }
    return Qt::Sunday;
}

WeekRule NumberRule(WeekStart start, const QLocale &locale)
{
    return start == WeekStart::Locale ? OfLocale(locale) : Iso();
}

WeekOfYear WeekOf(const QDate &date, const WeekRule &rule)
{
    // 1 January 2027 lies before that year's first ISO week, so it counts from 29 December 2025,
    // the start of week 1 of 2026. Its own week starts 364 days later, which makes it week 53 of
    // 2026.
    int year = date.year();
    if (date < firstWeekStart(year, rule))
        --year;
    else if (date >= firstWeekStart(year + 1, rule))
        ++year;
    const qint64 days = firstWeekStart(year, rule).daysTo(weekStart(date, rule.firstDay));
    return {int(days / 7) + 1, year};
}

int RowWeekNumber(const QDate &rowStart, const WeekRule &rule)
{
    const int offset = (int(rule.firstDay) - rowStart.dayOfWeek() + 7) % 7;
    return WeekOf(rowStart.addDays(offset), rule).week;
}

int ColumnOf(Qt::DayOfWeek day, Qt::DayOfWeek firstDay)
{
    return (int(day) - int(firstDay) + 7) % 7 + 1;
}

Qt::DayOfWeek DayInColumn(int column, Qt::DayOfWeek firstDay)
{
    // Undoes ColumnOf: with Sunday first, column 2 gives (7 - 1 + 2 - 1) % 7 + 1 = 1, Monday.
    return Qt::DayOfWeek((int(firstDay) - 1 + column - 1) % 7 + 1);
}

std::optional<WeekStart> WeekStartFromText(const QString &text)
{
    for (WeekStart start : {WeekStart::Sunday, WeekStart::Monday, WeekStart::Locale}) {
        // Compares with what WeekStartText writes, so reading and writing share one spelling.
        if (text.compare(WeekStartText(start), Qt::CaseInsensitive) == 0)
            return start;
    }
    return std::nullopt;
}

QString WeekStartText(WeekStart start)
{
    switch (start) {
    case WeekStart::Monday:
        return QStringLiteral("Monday");
    case WeekStart::Locale:
        return QStringLiteral("Locale");
    case WeekStart::Sunday:
        break;
    }
    return QStringLiteral("Sunday");
}

} // namespace WeekRules
