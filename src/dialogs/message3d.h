#pragma once

class QString;

// Shows a message in the 3-D message box, with the style words of the
// standard message box, and returns the result code of the button pressed.
int Message3D(const QString &text, int style, const QString &title);

// Shows the box modally and returns when it has been closed; the answer is in
// Message3DState.Result. While a box is already open it returns at once and
// leaves Result as it was.
void ShowMessage3D(const QString &text, int style, const QString &title);
