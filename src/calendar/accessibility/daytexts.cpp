/*
 * Looks up a day's holidays afresh on each call and passes them to the text builders, which then
 * use the default locale.
 */
#include "calendar/accessibility/daytexts.h"

#include "calendar/calendarholidays.h"
#include "holidaydata/holidayservice.h"
#include "state/programstate.h"

QVector<DayHoliday> DayTexts::holidaysOn(const QDate &date)
{
    // Tested before the service is asked; an empty list still yields the date.
    if (!Globals.ShowHolidays || !m_holidays.available())
        return {};
    QVector<DayHoliday> holidays;
    for (const Holiday &h : m_holidays.service().holidaysOn(date).value)
        holidays.append({h.Description, h.DayOff});
    return holidays;
}

QString DayTexts::toolTipOf(const QDate &date)
{
    return DayToolTip(date, holidaysOn(date));
}

QString DayTexts::accessibleNameOf(const QDate &date)
{
    return DayAccessibleName(date, holidaysOn(date));
}
