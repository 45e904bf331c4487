#include "support/messageask.h"

#include "dialogs/message3d.h"

#include <utility>

namespace MessageAsk {

namespace {

Function &current()
{
    static Function box = Message3D;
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
    return std::exchange(current(), box ? std::move(box) : Function(Message3D));
}

} // namespace MessageAsk
