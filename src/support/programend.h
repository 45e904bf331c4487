#pragma once

// Ends the program at once: no window events, no saving, no clean-up beyond
// flushing the standard streams. The exit status is 1, a fault in the settings.
[[noreturn]] void EndProgram();
