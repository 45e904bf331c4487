/*
 * Decides whether one field value meets a criterion, converting both sides to the type the field's
 * kind asks for and then applying the comparison.
 */
#include "holidaydata/recordset/criterion.h"

#include "holidaydata/holiday.h"

#include <QDate>

namespace {

// Uses only == and < of T, so one template serves numbers and dates: LessOrEqual, for example, is
// "b is not less than a".
template<typename T>
bool compare(const T &a, const T &b, Criterion::Comparison comparison)
{
    using C = Criterion::Comparison;
    switch (comparison) {
    case C::Equal:
        return a == b;
    case C::NotEqual:
        return !(a == b);
    case C::Less:
        return a < b;
    case C::LessOrEqual:
        return !(b < a);
    case C::Greater:
        return b < a;
    case C::GreaterOrEqual:
        return !(a < b);
    }
    return false;
}

} // namespace

bool Criterion::matches(const QVariant &fieldValue) const
{
    // An empty side fails even NotEqual.
    if (fieldValue.isNull() || value.isNull())
        return false;
    switch (HolidayFields::kindOf(field)) {
    case HolidayFields::Kind::Key:
        return compare(fieldValue.toLongLong(), value.toLongLong(), comparison);
    case HolidayFields::Kind::Date:
        return compare(fieldValue.toDate(), value.toDate(), comparison);
    case HolidayFields::Kind::Flag:
        return compare(int(fieldValue.toBool()), int(value.toBool()), comparison);
    case HolidayFields::Kind::Text: {
        // Text comparisons ignore letter case, as the holiday texts are compared everywhere.
        const int order = fieldValue.toString().compare(value.toString(), Qt::CaseInsensitive);
        // The text order is compared with zero: "easter" against "Easter" gives 0, so Equal holds
        // and Less does not.
        return compare(order, 0, comparison);
    }
    }
    return false;
}
