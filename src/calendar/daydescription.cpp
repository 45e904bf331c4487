/*
 * Turns a date and its holidays into one line of text: the tooltip joins its parts with dots and
 * includes the week number, the accessible name uses commas and omits it.
 */
#include "calendar/daydescription.h"

#include <QStringList>

namespace {

QString longDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::LongFormat);
}

} // namespace

QString DayToolTip(const QDate &date, const QVector<DayHoliday> &holidays, const QLocale &locale)
{
    // weekNumber() counts ISO weeks whatever weekday the grid starts on, so 1 January 2021 gives
    // week 53.
    QStringList parts{longDate(date, locale), QStringLiteral("week %1").arg(locale.toString(date.weekNumber()))};
    for (const DayHoliday &h : holidays)
        parts << (h.dayOff ? h.description + QStringLiteral(" (day off)") : h.description);
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString DayAccessibleName(const QDate &date, const QVector<DayHoliday> &holidays, const QLocale &locale)
{
    QStringList parts{longDate(date, locale)};
    for (const DayHoliday &h : holidays) {
        parts << h.description;
        if (h.dayOff)
            parts << QStringLiteral("day off");
    }
    return parts.join(QStringLiteral(", "));
}
