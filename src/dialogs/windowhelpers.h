#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where a window of the given size goes when centred on a screen (twips):
// horizontally centred, its top at 0.85 of the centred top, a little above the middle.
[[nodiscard]] QPoint CenteredPosition(QSize screen, QSize form, int offsetX, int offsetY);

// Centres a window in its normal state on the primary screen; leaves a
// minimized or maximized window, or one already in place, alone.
void CenterForm(QWidget *form, int offsetX, int offsetY);

// Raised (white top and left, grey bottom and right) or inset frames drawn on
// the window's own surface; they add to what is drawn there and erase nothing.
// A frame inside the client area: 2n from the top and left, 6n from the right and bottom.
void Draw3DFormFrame(QWidget *window, bool inset, int n);
// A frame one pixel and `gap` twips outside a control of that window.
void Draw3DControlFrame(QWidget *window, const QWidget *control, bool inset, int gap);
