#include "calendar/scheduledoor.h"

#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"

ScheduleDoor::ScheduleDoor(FormCalendar *calendar)
    : CalendarDoor(calendar)
    , m_calendar(calendar)
{}

void ScheduleDoor::PokeDate(const QString &text)
{
    // The same write a linked program's poke makes, so the calendar answers it the same way.
    m_calendar->link()->setTextLinkCalendar(text);
}

void ScheduleDoor::HideForSchedule()
{
    m_calendar->HideFor(FormCalendar::HiddenFor::Schedule);
}

void ScheduleDoor::ShowAfterSchedule()
{
    // Shown again, the window refreshes as on every activation: the date, the
    // recurring list when holidays changed, and the month's marks.
    m_calendar->ShowAgain();
}
