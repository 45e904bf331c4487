#pragma once

#include "calendar/pickmode/pickoptions.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class FormCalendar;
class QRect;
class WorkingDays;

// Why a picker refuses a day; nothing when it takes it.
using PickRefusal = std::function<std::optional<QString>(const QDate &)>;

// Runs a calendar window of its own as a date picker (see pickoptions.h) and
// returns the program's exit status. Needs the application object.
[[nodiscard]] int RunPickMode(const PickOptions::Request &request);

// The prompt of --text above the picker's grid, wrapped: the window grows by
// its height, and wider (up to the screen's available area) where the text
// needs it; the calendar's controls move below it.
void AddPickPrompt(FormCalendar &picker, const QString &text, const QRect &area);

// --working-day: refuses the days off of `days` (the week of the settings, and
// the Day Off holidays) with a sentence that names the day and why.
[[nodiscard]] PickRefusal WorkingDayRefusal(WorkingDays &days);

// OK and Cancel below the picker's grid, as --ok-label and --cancel-label name
// them (an empty caption: the button's own); the window grows by their row.
// They take no focus: the keys stay the calendar's.
void AddPickButtons(FormCalendar &picker, const QString &ok, const QString &cancel);
