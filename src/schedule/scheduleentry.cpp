#include "schedule/scheduleentry.h"

#include "schedule/formholidays.h"

#include <QPointer>

#include <utility>

namespace {

QPointer<FormHolidays> &openSchedule()
{
    static QPointer<FormHolidays> form;
    return form;
}

} // namespace

bool ShowFormHolidays(CalendarDoor *calendar)
{
    // One schedule at a time: the calendar can be brought back over the link while one is open.
    if (FormHolidays *open = openSchedule(); open && !open->isClosed()) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return true;
    }
    auto *form = new FormHolidays(calendar);
    openSchedule() = form;
    form->Load();
    if (!form->isClosed())
        form->show();
    return true;
}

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
