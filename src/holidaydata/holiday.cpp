#include "holidaydata/holiday.h"

namespace HolidayFields {

Kind kindOf(const QString &field)
{
    if (field.compare(Counter, Qt::CaseInsensitive) == 0)
        return Kind::Key;
    if (field.compare(Date, Qt::CaseInsensitive) == 0 || field.compare(MonthDay, Qt::CaseInsensitive) == 0)
        return Kind::Date;
    if (field.compare(DayOff, Qt::CaseInsensitive) == 0 || field.compare(Recurring, Qt::CaseInsensitive) == 0)
        return Kind::Flag;
    return Kind::Text;
}

} // namespace HolidayFields

QDate MonthDayOf(const QDate &date)
{
    // Only 29 February has no place in the reference year; it rolls over.
    return QDate(MonthDayYear, date.month(), 1).addDays(date.day() - 1);
}
