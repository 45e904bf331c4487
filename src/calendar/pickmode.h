#pragma once

#include "calendar/pickoptions.h"

// Runs a calendar window of its own as a date picker (see pickoptions.h) and
// returns the program's exit status. Needs the application object.
[[nodiscard]] int RunPickMode(const PickOptions::Request &request);
