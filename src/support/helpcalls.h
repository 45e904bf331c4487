#pragma once

// Opens the program's help at a window's own context. The help viewer is not
// built yet: until it is, the call does nothing.
void ShowHelp(int contextId);
