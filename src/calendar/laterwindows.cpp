/*
 * Three routines that do nothing and leave their argument untouched.
 */
#include "calendar/laterwindows.h"

void OpenHolidaySchedule(FormCalendar *)
{
}

void OpenScheduleForDay(FormCalendar *)
{
}

void ClearHolidayMarks(FormCalendar *)
{
}
