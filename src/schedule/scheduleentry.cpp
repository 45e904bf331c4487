/*
 * Sends each call to the schedule through one replaceable function, which starts out as
 * ShowFormHolidays.
 */
#include "schedule/scheduleentry.h"

#include <utility>

namespace ScheduleEntry {

namespace {

Function &current()
{
    // Built on first use, so static initialisation order cannot matter.
    static Function entry = ShowFormHolidays;
    return entry;
}

} // namespace

bool Show(CalendarDoor *calendar)
{
    return current()(calendar);
}

void SetFunction(Function entry)
{
    current() = entry ? std::move(entry) : Function(ShowFormHolidays);
}

} // namespace ScheduleEntry
