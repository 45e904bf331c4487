#pragma once

#include <QPoint>
#include <QSize>

class QLineEdit;
class QString;
class QWidget;

// Where a window of the given size goes when centred on a screen (twips):
// horizontally centred, its top at 0.85 of the centred top, a little above the middle.
[[nodiscard]] QPoint CenteredPosition(QSize screen, QSize form, int offsetX, int offsetY);

// Centres a window in its normal state on the primary screen; leaves a
// minimized or maximized window, or one already in place, alone.
void CenterForm(QWidget *form, int offsetX, int offsetY);

// The look of a text field that shows whether it has the focus.
void SetEditLook(QLineEdit *textField, bool hasFocus);

// Help context of a window and of every control on it (the "HelpContextID" property).
void SetHelpContext(QWidget *form, int contextId);
[[nodiscard]] int HelpContextOf(const QWidget *widget);

// Gives every control of a window the font name (unless blank) and size
// (unless 0; push buttons keep theirs).
void ApplyFont(QWidget *form, const QString &fontName, double fontSize);

// Raised (white top and left, grey bottom and right) or inset frames drawn on
// the window's own surface; they add to what is drawn there and erase nothing.
// A frame inside the client area: 2n from the top and left, 6n from the right and bottom.
void Draw3DFormFrame(QWidget *window, bool inset, int n);
// A frame one pixel and `gap` twips outside a control of that window.
void Draw3DControlFrame(QWidget *window, const QWidget *control, bool inset, int gap);
