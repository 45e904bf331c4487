#pragma once

#include <QPoint>
#include <QSize>

// The calendar window's remembered state in section "Calendar" (and the font
// in "Fonts") of the settings file, kept in the program-wide state.

// One key of section "Calendar": its name, its default and the program-wide
// value it holds. A flag's value is 0 or 1.
struct CalendarSettingKey
{
    const char *name;
    bool isFlag;
    // With no settings file every key takes this; in a file, a missing or bad
    // number takes it too, while a missing flag reads as off.
    int (*defaultValue)(const QPoint &present);
    int (*value)(const QPoint &present);
    void (*setValue)(int value);
};

// Every key of section "Calendar", in the order the file is written.
extern const CalendarSettingKey CalendarSettingKeys[9];

// Reads the keys in their fixed order. `present` is the window's position now,
// which a missing Left or Top keeps. With no settings file at all every
// default applies, holidays shown; a file without "Show Holidays" hides them.
// A number that is missing, not whole or out of range takes its default.
void ReadCalendarSettings(const QPoint &present);

// Writes the keys in their fixed order, one write each; Left and Top are `present`.
void SaveCalendarSettings(const QPoint &present);

// Top-left for a window of `window` size that keeps it at least `margin`
// inside every edge of `screen` (when the screen is large enough). Twips.
[[nodiscard]] QPoint KeepInsideScreen(QPoint wanted, QSize window, QSize screen, int margin);
