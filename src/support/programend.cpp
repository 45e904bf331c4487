#include "support/programend.h"

#include "platform/link/linksource.h"

#include <cstdio>
#include <cstdlib>

void EndProgram()
{
    // What linked programs were told last must still reach them.
    FlushSessionBus();
    std::fflush(nullptr);
    // No static destructors: windows and the application object are still alive.
    std::_Exit(1);
}
