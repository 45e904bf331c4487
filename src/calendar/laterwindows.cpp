#include "calendar/laterwindows.h"

void ShowSelectDateForm(FormCalendar *)
{
}

void ShowAbout()
{
}

void OpenHolidaySchedule(FormCalendar *)
{
}

void OpenScheduleForDay(FormCalendar *)
{
}

void ClearHolidayMarks(FormCalendar *)
{
}
