/*
 * Leads from a day in the calendar to the holiday schedule. openForDay looks the day up, openFor
 * turns the answer into the program-wide records, and open shows the schedule under the hourglass.
 * The records must be set before open runs, as it reads AddHolidayMode itself.
 */
#include "calendar/schedulehandover.h"

#include "calendar/calendarholidays.h"
#include "platform/screen/pointer.h"
#include "schedule/scheduleentry.h"
#include "state/programstate.h"

#include <QCoreApplication>

ScheduleHandOver::ScheduleHandOver(CalendarHolidays &holidays, CalendarDoor *door, std::function<void()> hideCalendar)
    : m_holidays(holidays)
    , m_door(door)
    , m_hideCalendar(std::move(hideCalendar))
{}

void ScheduleHandOver::open()
{
    MousePointer::set(MousePointer::Hourglass);
    // Holidays may change while the schedule is open.
    m_holidays.ForgetMonth();
    QCoreApplication::processEvents();
    Globals.HolidaysChanged = false;
    const bool opened = ScheduleEntry::Show(m_door);
    if (opened) {
        m_holidays.ScheduleOpened();
        // While a holiday is being added the calendar stays in view.
        if (!Globals.AddHolidayMode)
            m_hideCalendar();
    }
    QCoreApplication::processEvents();
    MousePointer::set(MousePointer::Default);
}

void ScheduleHandOver::openForDay(const QDate &day, bool showHolidays)
{
    // The answer may come later, so this object must still exist when it does.
    m_holidays.lookUpThen(day, showHolidays, [this, showHolidays](const CalendarHolidays::DayLookup &found) {
        openFor(found, showHolidays);
    });
}

void ScheduleHandOver::openFor(const CalendarHolidays::DayLookup &found, bool showHolidays)
{
    // Dated holidays win over a recurring one; -1 stands for no recurring holiday chosen.
    if (found.dated) {
        Globals.HolidayToShow = -1;
        MousePointer::set(MousePointer::Hourglass);
        open();
        return;
    }
    if (found.recurringCounter) {
        Globals.HolidayToShow = *found.recurringCounter;
        MousePointer::set(MousePointer::Hourglass);
        open();
        return;
    }
    if (showHolidays) {
        Globals.AddHolidayMode = true;
        open();
    }
}
