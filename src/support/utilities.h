#pragma once

#include <QString>

// The window routines (CenterForm, SetEditLook, SetHelpContext, ApplyFont) live in
// the dialogs library, which both programs and every dialog link.
#include "dialogs/windowhelpers.h"

// Day 29 of February becomes 28; every other day stays. For steps by whole years.
[[nodiscard]] int ClampFeb29(int day, int month);

// Lowers the day to the last day of the month when it is larger.
[[nodiscard]] int ClampDayToMonth(int day, int month, int year);

[[nodiscard]] bool IsLeapYear(int year);
