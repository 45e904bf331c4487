#pragma once

// What each key of the calendar window does. Only "no modifier" (0) and "any
// modifier" (non-zero, -1 from menu items) are told apart.
enum class CalendarCommand {
    Nothing,
    Close,
    About,
    ToggleAlwaysOnTop,
    Today,
    SelectDate,
    HolidaySchedule,
    ToggleShowHolidays,
    PopupMenu,
    WeekBack,
    WeekForward,
    DayBack,
    DayForward,
    FirstOfMonth,
    FirstOfYear,
    LastOfMonth,
    LastOfYear,
    NextMonth,
    NextYear,
    PreviousMonth,
    PreviousYear,
    OpenDay,
    Help,
    ToggleCenter,
};

struct KeyCommand
{
    CalendarCommand command = CalendarCommand::Nothing;
    // A date command is followed by its status text, whether or not the date moved.
    bool changesDate = false;
};

[[nodiscard]] KeyCommand CommandForKey(int keyCode, int shift);
