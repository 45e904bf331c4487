#pragma once

#include "support/helpcalls.h"

class FormCalendar;

// The windows the calendar's commands open: the select-date dialog, the holiday
// schedule, the About box and the help viewer. They are built separately; until
// then each routine returns at once, shows nothing, writes no status and leaves
// the program-wide state as it found it.

// Modal; leaves its answer in Globals.PickedDate.
void ShowSelectDateForm(FormCalendar *calendar);
void ShowAbout();
// Reads Globals.CurrentDate, HolidayToShow and AddHolidayMode.
void OpenHolidaySchedule(FormCalendar *calendar);
void OpenScheduleForDay(FormCalendar *calendar);
// Takes the holiday colours off every day cell.
void ClearHolidayMarks(FormCalendar *calendar);
