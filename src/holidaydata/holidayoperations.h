#pragma once

#include "holidaydata/databasestatus.h"

#include <QDate>
#include <QString>

#include <optional>

class RecordSet;
struct HolidayQueryState;

// The record operations of the holiday schedule on its data source
// (DataForHolidays). Windowless: the schedule window calls them and shows what
// they report. An add or a delete that succeeds, and every date edit, changes
// the holidays: the caller tells the calendar, which then reloads its recurring
// holidays when it is shown again.

// A holiday as entered in the new-holiday dialog.
struct NewHolidayEntry
{
    QString Description;
    // The date text as typed; blank means a holiday without a date.
    QString Date;
    bool DayOff = false;
    bool Recurring = false;
};

// Runs the schedule's query for `state` and returns to the row that was current
// (by its Counter), when it is still selected. The caller enables Delete when
// the set has rows afterwards.
DatabaseStatus RequeryHolidays(RecordSet &set, const HolidayQueryState &state, const QDate &currentDate);

// Makes the first row with this Counter current; false (and noMatch()) when none.
bool FindHolidayByCounter(RecordSet &set, qint64 counter);

// Positions a freshly opened schedule: on the holiday with Counter
// `holidayToShow`, or with -1 on the first holiday on or after `currentDate`
// in the set's order; without a match on the last row.
void PositionOnOpen(RecordSet &set, qint64 holidayToShow, const QDate &currentDate);

// Stores a new row from the entry and makes it current (it is the last row).
// The date text is read with the program's date parser; a blank one stores a row
// without a date, a text that is no date stores nothing and says so.
DatabaseStatus AppendHoliday(RecordSet &set, const NewHolidayEntry &entry);

// Brings MonthDay of the current (or the pending new) row in step with its
// Date; a row without a date keeps its MonthDay. The change is stored when the
// row is left or updated.
void UpdateMonthDay(RecordSet &set);

// A Date cell edit: the date a text stands for, or nothing when the edit must be
// refused (the schedule beeps and keeps the old value). Blank is refused too.
[[nodiscard]] std::optional<QDate> DateOfEdit(const QString &text);
// After an accepted Date edit of the current row: the row takes the date, and
// MonthDay follows it; stored when the row is left or updated.
void DateEdited(RecordSet &set, const QDate &date);
// Removes the current row.
DatabaseStatus DeleteHoliday(RecordSet &set);
