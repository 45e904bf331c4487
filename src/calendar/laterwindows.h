#pragma once

class FormCalendar;

// The windows the calendar's commands open: the select-date dialog, the About
// box and the help viewer. They are built separately; until then each routine returns at once, shows nothing, writes no status and leaves
// the program-wide state as it found it.

// Modal; leaves its answer in Globals.PickedDate.
void ShowSelectDateForm(FormCalendar *calendar);
void ShowAbout();
void ShowHelp(int contextId);
