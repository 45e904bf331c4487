/*
 * Holds the one shared state object and resets it by assigning a fresh one.
 */
#include "support/state/programstate.h"

ProgramState Globals;

void ResetGlobals()
{
    Globals = ProgramState{};
}
