#pragma once

#include "schedule/calendardoor.h"

class FormCalendar;

// The calendar window's door for the holiday schedule.
class ScheduleDoor : public CalendarDoor
{
public:
    explicit ScheduleDoor(FormCalendar *calendar);

    void PokeDate(const QString &text) override;
    void HideForSchedule() override;
    void ShowAfterSchedule() override;

private:
    FormCalendar *m_calendar;
};
