#include "programend.h"

#include <cstdio>
#include <cstdlib>

void EndProgram()
{
    std::fflush(nullptr);
    // No static destructors: windows and the application object are still alive.
    std::_Exit(1);
}
