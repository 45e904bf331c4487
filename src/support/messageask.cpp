#include "support/messageask.h"

#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "support/programend.h"

#include <utility>

namespace MessageAsk {

namespace {

// The box leaves the result as it was when it cannot be shown (one is already
// open, no desktop, an event loop that is ending); no answer must not read as
// the last one.
int askBox(const QString &text, int style, const QString &title)
{
    Message3DState.Result = NoAnswer;
    // Once the program is asked to end, nobody is left to answer a box.
    if (ProgramEndRequested())
        return NoAnswer;
    return Message3D(text, style, title);
}

Function &current()
{
    static Function box = askBox;
    return box;
}

} // namespace

int Ask(const QString &text, int style, const QString &title)
{
    return current()(text, style, title);
}

void Tell(const QString &text, int style, const QString &title)
{
    // The procedure form: the answer is of no interest.
    current()(text, style, title);
}

Function SetFunction(Function box)
{
    return std::exchange(current(), box ? std::move(box) : Function(askBox));
}

} // namespace MessageAsk
