#pragma once

#include "support/helpcalls.h"

class FormCalendar;

// The windows the calendar's commands open that are built separately: the
// select-date dialog and the About box. Until then each routine returns at
// once, shows nothing, writes no status and leaves the program-wide state as
// it found it.

// Modal; leaves its answer in Globals.PickedDate.
void ShowSelectDateForm(FormCalendar *calendar);
void ShowAbout();
