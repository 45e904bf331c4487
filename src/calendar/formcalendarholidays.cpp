// The calendar window's holiday routines: the marks of the shown month and the
// hand-over to the holiday schedule. The holidays themselves come from
// CalendarHolidays, which asks the holiday service.

#include "calendar/calendarholidays.h"
#include "calendar/accessibility/daytexts.h"
#include "calendar/formcalendar.h"
#include "holidaydata/holiday.h"
#include "platform/screen/pointer.h"
#include "schedule/scheduleentry.h"
#include "state/programstate.h"

#include <QCoreApplication>

void FormCalendar::MarkHolidays()
{
    if (!Globals.CurrentDate || m_holidaysHeld)
        return;
    m_marks = m_holidays->marksOf(*Globals.CurrentDate);
    drawCells();
}

void FormCalendar::ClearHolidayMarks()
{
    m_marks.reset();
    drawCells();
}

void FormCalendar::LoadRecurringHolidays()
{
    if (m_holidaysHeld) {
        // Read by ReleaseHolidays; the hand-over mark is reset as a read would.
        Globals.HolidayToShow = -1;
        return;
    }
    // A new list changes the marks of the month shown.
    if (m_holidays->LoadRecurringHolidays() && Globals.ShowHolidays)
        MarkHolidays();
}

void FormCalendar::ReleaseHolidays()
{
    if (!m_holidaysHeld)
        return;
    m_holidaysHeld = false;
    LoadRecurringHolidays();
    if (Globals.ShowHolidays)
        MarkHolidays();
}

const RecurringList &FormCalendar::recurringHolidays() const
{
    return m_holidays->recurring();
}

QVector<DayHoliday> FormCalendar::holidaysOn(const QDate &date)
{
    return m_dayTexts->holidaysOn(date);
}

QString FormCalendar::toolTipOfBox(int index)
{
    const std::optional<QDate> date = dateOfBox(index);
    return date ? m_dayTexts->toolTipOf(*date) : QString();
}

QByteArray FormCalendar::holidayMarkBytes() const
{
    QByteArray bytes;
    if (!m_marks)
        return bytes;
    for (const DayCell &cell : m_cells.cells)
        bytes += char('0' + int(cell.mark));
    return bytes;
}

void FormCalendar::OpenHolidaySchedule()
{
    MousePointer::set(MousePointer::Hourglass);
    // Holidays may change while the schedule is open.
    m_holidays->ForgetMonth();
    QCoreApplication::processEvents();
    Globals.HolidaysChanged = false;
    const bool opened = ScheduleEntry::Show(m_door);
    if (opened) {
        m_holidays->ScheduleOpened();
        if (!Globals.AddHolidayMode)
            HideFor(HiddenFor::Schedule);
    }
    QCoreApplication::processEvents();
    MousePointer::set(MousePointer::Default);
}

void FormCalendar::OpenScheduleForDay()
{
    Globals.AddHolidayMode = false;
    if (!Globals.CurrentDate)
        return;
    ReleaseHolidays();
    const CalendarHolidays::DayLookup found = m_holidays->lookUp(*Globals.CurrentDate, Globals.ShowHolidays);
    if (found.dated) {
        Globals.HolidayToShow = -1;
        MousePointer::set(MousePointer::Hourglass);
        OpenHolidaySchedule();
        return;
    }
    if (found.recurringCounter) {
        Globals.HolidayToShow = *found.recurringCounter;
        MousePointer::set(MousePointer::Hourglass);
        OpenHolidaySchedule();
        return;
    }
    if (Globals.ShowHolidays) {
        Globals.AddHolidayMode = true;
        OpenHolidaySchedule();
    }
}
