#pragma once

#include <QString>

#include <functional>

// The settings routines ask and tell the user through the program's message
// box: text, style word and title in, the code of the pressed button out, with
// the style numbers and result codes of the platform's standard message box.
namespace MessageAsk {

using Function = std::function<int(const QString &text, int style, const QString &title)>;

// The answer when the box could not be shown at all.
constexpr int NoAnswer = 0;

// Shows the box and returns the button's result code (the Message3D form), or
// NoAnswer when the box could not be shown.
int Ask(const QString &text, int style, const QString &title);
// Shows the box and ignores the answer (the ShowMessage3D form).
void Tell(const QString &text, int style, const QString &title);

// Replaces the 3-D message box; an empty function restores it. Returns the
// function it replaced, so that a replacement can be undone. For tests.
Function SetFunction(Function box);

} // namespace MessageAsk
