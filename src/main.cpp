#include "calendar/formcalendar.h"
#include "support/programentry.h"

int main(int argc, char *argv[])
{
    return RunCalendarProgram(argc, argv, [] { return new FormCalendar; });
}
