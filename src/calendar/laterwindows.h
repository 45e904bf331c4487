#pragma once

class FormCalendar;

// The windows the calendar's commands open that are built separately: the
// holiday schedule. Until then each routine returns at once, shows nothing,
// writes no status and leaves the program-wide state as it found it.

// Reads Globals.CurrentDate, HolidayToShow and AddHolidayMode.
void OpenHolidaySchedule(FormCalendar *calendar);
void OpenScheduleForDay(FormCalendar *calendar);
// Takes the holiday colours off every day cell.
void ClearHolidayMarks(FormCalendar *calendar);
