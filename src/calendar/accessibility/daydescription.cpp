/*
 * Builds two one-line texts for a day from its date, holidays and locale: a tooltip with the week
 * number, and a spoken name that leaves the week out.
 */
#include "calendar/accessibility/daydescription.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString longDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::LongFormat);
}

} // namespace

QString DayToolTip(const QDate &date, const QVector<DayHoliday> &holidays, const QLocale &locale)
{
    // weekNumber counts ISO weeks, so early January can still show the old year's last week:
    // January 1, 2027 gives week 53.
    QStringList parts{longDate(date, locale),
                      QCoreApplication::translate("DayTexts", "week %1").arg(locale.toString(date.weekNumber()))};
    for (const DayHoliday &h : holidays)
        parts << (h.dayOff ? QCoreApplication::translate("DayTexts", "%1 (day off)").arg(h.description)
                           : h.description);
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString DayAccessibleName(const QDate &date, const QVector<DayHoliday> &holidays, const QLocale &locale)
{
    QStringList parts{longDate(date, locale)};
    for (const DayHoliday &h : holidays) {
        parts << h.description;
        if (h.dayOff)
            parts << QCoreApplication::translate("DayTexts", "day off");
    }
    return parts.join(QStringLiteral(", "));
}
