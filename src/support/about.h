#pragma once

class QString;

// The program's About box, in the 3-D message box with centred 3-D text. The
// box's alignment and 3-D style are back to what they were once it closes.
void ShowAbout();

// Its title and text; lines end in a single CR, the notice line carries the year.
[[nodiscard]] QString AboutTitle();
[[nodiscard]] QString AboutProgramText(int year);
