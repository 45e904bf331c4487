#pragma once

#include "calendar/calendarholidays.h"

#include <functional>

class CalendarDoor;
class QDate;

// The calendar's hand-over to the holiday schedule: the holiday it opens on or
// the new one it adds (the program-wide HolidayToShow and AddHolidayMode), the
// hourglass while it opens, and the calendar hidden behind it.
class ScheduleHandOver
{
public:
    ScheduleHandOver(CalendarHolidays &holidays, CalendarDoor *door, std::function<void()> hideCalendar);

    // Opens the schedule as the program-wide records ask (HolidayToShow,
    // AddHolidayMode); the month's marks are read anew afterwards.
    void open();
    // Enter on a day: the schedule on its dated holidays, else on its recurring
    // one, else (with holidays shown) adding a new one. On a server whose
    // answer is not in yet, when it arrives.
    void openForDay(const QDate &day, bool showHolidays);

private:
    void openFor(const CalendarHolidays::DayLookup &found, bool showHolidays);

    CalendarHolidays &m_holidays;
    CalendarDoor *m_door;
    std::function<void()> m_hideCalendar;
};
