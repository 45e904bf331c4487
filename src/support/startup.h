#pragma once

#include <functional>

// The program's start: the shared globals, the one-copy rule, then the calendar.
// Returns false when this copy must end at once (another copy answered, or a
// configuration that makes running impossible).
bool Main(const std::function<void()> &showCalendar);
