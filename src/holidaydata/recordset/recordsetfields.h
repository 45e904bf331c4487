#pragma once

#include "holidaydata/holiday.h"

#include <QString>

#include <iterator>

// The record set's own: the six fields of the table, and the table's spelling of
// a field name, shared by its reads and its writes.
namespace RecordSetFields {

inline const QString AllFields[] = {HolidayFields::Counter, HolidayFields::Description, HolidayFields::Date,
                                    HolidayFields::DayOff,  HolidayFields::Recurring,   HolidayFields::MonthDay};

// The table's own spelling of a field name; empty for a name that is none of
// them, so that only these names ever reach a statement.
inline QString tableField(const QString &name)
{
    for (const QString &field : AllFields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return QString();
}

} // namespace RecordSetFields
