/*
 * Hands the calendar's identity and four functions to RunProgram, whose result is the exit code.
 */
#include "calendar/calendarprogram.h"
#include "platform/screen/fontwarmup.h"
#include "support/commandline.h"
#include "support/programentry.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, CalendarIdentity(),
                      {AddCalendarOptions, CheckCalendarArguments, RunCalendar, FontWarmUp::start});
}
