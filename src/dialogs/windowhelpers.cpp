#include "windowhelpers.h"

#include "formgeometry.h"
#include "twips.h"

#include <QWidget>

#include <cmath>

QPoint CenteredPosition(QSize screen, QSize form, int offsetX, int offsetY)
{
    const double left = (screen.width() - form.width()) / 2.0 + offsetX;
    const double top = ((screen.height() - form.height()) / 2.0 + offsetY) * 0.85;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}

void CenterForm(QWidget *form, int offsetX, int offsetY)
{
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = FormGeometry::frame(form);
    const QPoint target = CenteredPosition(QSize(Twips::screenWidth(), Twips::screenHeight()),
                                           frame.size(), offsetX, offsetY);
    if (frame.topLeft() == target)
        return;
    FormGeometry::move(form, target.x(), target.y());
}
