#pragma once

#include "calendar/accessibility/daydescription.h"

#include <QDate>
#include <QVector>

class CalendarHolidays;

// What a day's tooltip and its screen-reader name say of its holidays, asked of
// the holiday service when they are wanted (a month step would otherwise pay
// for 42 questions), with a question of their own.
class DayTexts
{
public:
    explicit DayTexts(CalendarHolidays &holidays)
        : m_holidays(holidays)
    {}

    // The holidays the calendar marks on a day; none while Show Holidays is off
    // or the database cannot be used.
    QVector<DayHoliday> holidaysOn(const QDate &date);
    QString toolTipOf(const QDate &date);
    QString accessibleNameOf(const QDate &date);

private:
    CalendarHolidays &m_holidays;
};
