#pragma once

#include <memory>

class FormTestCalendar;

// The test client's start: its own directory, the calendar's help file beside
// it, then the window, shown and not modal.
[[nodiscard]] std::unique_ptr<FormTestCalendar> TestClientMain();
