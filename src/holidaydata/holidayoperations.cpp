/*
 * Runs the schedule's record operations on a RecordSet that the caller passes in, and keeps
 * nothing between calls. Query text comes from BuildHolidaySql and typed dates go through
 * DateText::parse. Wherever a Date is written, MonthDay is derived from it with MonthDayOf, so
 * that the two stay in step. AppendHoliday finishes its row with update(), while the edits of an
 * existing row are left pending in the set.
 */
#include "holidaydata/holidayoperations.h"

#include "holidaydata/holiday.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "platform/datetime/datetext.h"

#include <QCoreApplication>

DatabaseStatus RequeryHolidays(RecordSet &set, const HolidayQueryState &state, const QDate &currentDate)
{
    // No current row (an empty set, a row being added): nothing to return to.
    const std::optional<qint64> current = set.counter();
    set.setRecordSource(BuildHolidaySql(state, currentDate, set.engine()));
    const DatabaseStatus status = set.refresh(current);
    // The result of the search is dropped: a row that the new selection leaves out is no failure.
    if (status && current)
        FindHolidayByCounter(set, *current);
    return status;
}

bool FindHolidayByCounter(RecordSet &set, qint64 counter)
{
    return set.findFirst({HolidayFields::Counter, Criterion::Comparison::Equal, counter});
}

void PositionOnOpen(RecordSet &set, qint64 holidayToShow, const QDate &currentDate)
{
    const Criterion criterion = holidayToShow == -1
        ? Criterion{HolidayFields::Date, Criterion::Comparison::GreaterOrEqual, currentDate}
        : Criterion{HolidayFields::Counter, Criterion::Comparison::Equal, holidayToShow};
    set.findFirst(criterion);
    if (set.noMatch())
        set.moveLast();
}

DatabaseStatus AppendHoliday(RecordSet &set, const NewHolidayEntry &entry)
{
    // Read before addNew(), so that a text that is no date leaves no row pending.
    std::optional<QDate> date;
    if (!entry.Date.trimmed().isEmpty()) {
        date = DateText::parse(entry.Date);
        if (!date)
            return DatabaseStatus::failure(
                DatabaseStatus::Code::Failed,
                QCoreApplication::translate("DatabaseStatus", "\"%1\" is not a date").arg(entry.Date));
    }
    set.addNew();
    set.setField(HolidayFields::Description, entry.Description);
    set.setField(HolidayFields::Date, date ? QVariant(*date) : QVariant());
    set.setField(HolidayFields::DayOff, entry.DayOff);
    set.setField(HolidayFields::Recurring, entry.Recurring);
    // Needs the Date set above, and must run before update() stores the row.
    UpdateMonthDay(set);
    const DatabaseStatus status = set.update();
    if (!status) {
        set.cancelUpdate();
        return status;
    }
    set.moveLast();
    return status;
}

void UpdateMonthDay(RecordSet &set)
{
    const std::optional<QDate> date = set.dateField(HolidayFields::Date);
    if (!date)
        return;
    const QDate monthDay = MonthDayOf(*date);
    // Already in step, so no edit is begun on a row that needs none.
    if (set.dateField(HolidayFields::MonthDay) == monthDay)
        return;
    // A row being added or edited keeps its pending values; edit() is only for one at rest.
    if (set.editMode() == RecordSet::EditNone)
        set.edit();
    set.setField(HolidayFields::MonthDay, monthDay);
}

std::optional<QDate> DateOfEdit(const QString &text)
{
    return DateText::parse(text);
}

void DateEdited(RecordSet &set, const QDate &date)
{
    if (set.editMode() == RecordSet::EditNone)
        set.edit();
    set.setField(HolidayFields::Date, date);
    set.setField(HolidayFields::MonthDay, MonthDayOf(date));
}

DatabaseStatus DeleteHoliday(RecordSet &set)
{
    return set.deleteRow();
}
