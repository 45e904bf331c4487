#pragma once

class HelpViewer;
class QString;

// The program's help: one help window, shared by every window of the program.

// Opens the help file Globals.HelpFile at the page of a window's help context
// (1001 calendar, 1015 test client, 1021 holiday schedule, 1029 new holiday,
// 1005 select date). Leaves the mouse pointer at the default arrow, whatever
// it was before. A missing or damaged file is explained in the help window.
void ShowHelp(int contextId);
// The same for a help file named by the caller.
void ShowHelpFile(const QString &helpFile, int contextId);

// Closes the help window, if one is open. Called once when the program ends.
void CloseHelp();

// The help window, or null while none is open.
[[nodiscard]] HelpViewer *ActiveHelpViewer();
