#pragma once

#include <functional>

class CalendarDoor;

// Where the calendar hands over to the holiday schedule. The calendar sets
// Globals.HolidayToShow, AddHolidayMode and clears HolidaysChanged first; the
// schedule reads them, shows itself (or, in add mode, runs the add flow) and
// asks the calendar through its door to hide, to move and to come back.
namespace ScheduleEntry {

using Function = std::function<bool(CalendarDoor *calendar)>;

// True when a schedule window is now open, so that the calendar may hide
// itself; false when there is none to show.
bool Show(CalendarDoor *calendar);

// Replaces the entry point; an empty function restores it. For tests.
void SetFunction(Function entry);

} // namespace ScheduleEntry

// The schedule window's own entry point (FormHolidays): loads the window and
// shows it, or in add mode runs the add flow without showing it. True when the
// schedule ran; false when it could not be loaded.
bool ShowFormHolidays(CalendarDoor *calendar);
