#include "platform/screen/formgeometry.h"

#include "platform/screen/twips.h"

#include <QWidget>

namespace FormGeometry {

QRect frame(const QWidget *window)
{
    return Twips::fromPixels(window->frameGeometry());
}

void move(QWidget *window, int left, int top)
{
    // For a top-level window, move() places the outer frame.
    window->move(Twips::toPixelsX(left), Twips::toPixelsY(top));
}

void setFrameSize(QWidget *window, int width, int height)
{
    const QSize decoration = window->frameGeometry().size() - window->size();
    const QSize inner(Twips::toPixelsX(width) - decoration.width(), Twips::toPixelsY(height) - decoration.height());
    window->setFixedSize(inner);
}

int innerWidth(const QWidget *window)
{
    return Twips::fromPixelsX(window->width());
}

int innerHeight(const QWidget *window)
{
    return Twips::fromPixelsY(window->height());
}

QRect control(const QWidget *control)
{
    return Twips::fromPixels(control->geometry());
}

void setControl(QWidget *control, const QRect &twips)
{
    control->setGeometry(Twips::toPixels(twips));
}

} // namespace FormGeometry
