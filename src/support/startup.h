#pragma once

#include <functional>

// The program's start: the shared globals, the one-copy rule, then the calendar.
// Returns false when this copy must end at once (another copy answered, or a
// configuration that makes running impossible).
bool Main(const std::function<void()> &showCalendar);

// The steps of Main that a calendar needs whether or not it is the one copy:
// the program's paths, then the database location and developer mode.
void SetProgramPaths();
void ReadProgramSettings();
