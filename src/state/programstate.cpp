/*
 * Holds the shared ProgramState and puts back its default values.
 */
#include "state/programstate.h"

ProgramState Globals;

void ResetGlobals()
{
    Globals = ProgramState{};
}
