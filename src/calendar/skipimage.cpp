/*
 * Paints a small arrow button and reports mouse presses and releases as signals. The handlers
 * leave the look alone: whoever listens calls setPressedLook to make the button sink or rise.
 */
#include "calendar/skipimage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

QPixmap SkipImage::picture(Direction direction, bool pressed)
{
    QPixmap pixmap(PictureWidth, PictureHeight);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    const QColor light(Qt::white);
    const QColor shade(0x80, 0x80, 0x80);
    const QRect r(0, 0, PictureWidth - 1, PictureHeight - 1);
    // Light above and left with shade below and right looks raised; swapping the two pens makes it
    // look sunken.
    p.setPen(pressed ? shade : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pressed ? light : shade);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    // A pressed button's arrow sinks one pixel down and to the right.
    const int shift = pressed ? 1 : 0;
    const int cx = PictureWidth / 2 + shift;
    const int cy = PictureHeight / 2 + shift;
    QPolygon arrow;
    // The tip lies 3 pixels from the centre and the base 2 pixels behind it, 4 up and 4 down: 6
    // pixels wide, 9 high.
    if (direction == Back)
        arrow << QPoint(cx - 3, cy) << QPoint(cx + 2, cy - 4) << QPoint(cx + 2, cy + 4);
    else
        arrow << QPoint(cx + 3, cy) << QPoint(cx - 2, cy - 4) << QPoint(cx - 2, cy + 4);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    return pixmap;
}

SkipImage::SkipImage(Direction direction, QWidget *parent)
    : QLabel(parent)
    , m_direction(direction)
{
    setPixmap(picture(direction, false));
}

void SkipImage::setPressedLook(bool pressed)
{
    m_pressedLook = pressed;
    setPixmap(picture(m_direction, pressed));
    // Paints at once, so the change shows even if the caller stays busy afterwards.
    repaint();
}

void SkipImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void SkipImage::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that took the press gets the release wherever the pointer is.
    event->accept();
    emit released();
}
