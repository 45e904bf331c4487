/*
 * Maps a key code and modifier state to a calendar command by a stateless lookup. The result also
 * says whether the command is a date command, which tells the caller to follow it with a status
 * text.
 */
#include "calendar/commands/keycommands.h"

#include "platform/screen/virtualkeys.h"

KeyCommand CommandForKey(int keyCode, int shift)
{
    using C = CalendarCommand;
    // Any non-zero value counts as a modifier, so Home with 0 gives the first of the month, and
    // with 1 or -1 the first of the year. Keys that do not test this act the same either way.
    const bool plain = shift == 0;
    switch (keyCode) {
    case VirtualKey::Escape:
        return {C::Close, false};
    case VirtualKey::A:
        return {plain ? C::About : C::ToggleAlwaysOnTop, false};
    case VirtualKey::T:
        return {C::Today, true};
    case VirtualKey::S:
        return {C::SelectDate, false};
    case VirtualKey::H:
        return {plain ? C::HolidaySchedule : C::ToggleShowHolidays, false};
    case VirtualKey::Period:
        return {C::PopupMenu, false};
    case VirtualKey::Up:
        return {C::WeekBack, true};
    case VirtualKey::Down:
        return {C::WeekForward, true};
    case VirtualKey::Left:
        return {C::DayBack, true};
    case VirtualKey::Right:
        return {C::DayForward, true};
    case VirtualKey::Home:
        return {plain ? C::FirstOfMonth : C::FirstOfYear, true};
    case VirtualKey::End:
        return {plain ? C::LastOfMonth : C::LastOfYear, true};
    // Page Up goes forward in time, as the menu's shortcut texts say.
    case VirtualKey::PageUp:
        return {plain ? C::NextMonth : C::NextYear, true};
    case VirtualKey::PageDown:
        return {plain ? C::PreviousMonth : C::PreviousYear, true};
    case VirtualKey::Enter:
        return {C::OpenDay, false};
    case VirtualKey::F1:
        return {C::Help, false};
    case VirtualKey::C:
    case VirtualKey::R:
        return {C::ToggleCenter, false};
    default:
        // An unlisted key gets the struct's defaults: Nothing, and no date change.
        return {};
    }
}
