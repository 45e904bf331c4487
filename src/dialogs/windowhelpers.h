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
