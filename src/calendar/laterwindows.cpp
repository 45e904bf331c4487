#include "calendar/laterwindows.h"

void ShowSelectDateForm(FormCalendar *)
{
}

void ShowAbout()
{
}
