#include "calendar/controls/skipimage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

QPixmap SkipImage::picture(Direction direction, bool pressed, qreal devicePixelRatio)
{
    // Drawn at the screen's own resolution, so that a scaled screen gets a
    // sharp arrow rather than an enlarged small picture.
    QPixmap pixmap(QSize(PictureWidth, PictureHeight) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pixmap);
    const QColor light(Qt::white);
    const QColor shade(0x80, 0x80, 0x80);
    // The edges are one (logical) pixel wide and leave the last row and column grey.
    const int w = PictureWidth - 1;
    const int h = PictureHeight - 1;
    p.fillRect(QRect(0, 0, w, 1), pressed ? shade : light);
    p.fillRect(QRect(0, 0, 1, h), pressed ? shade : light);
    p.fillRect(QRect(0, h - 1, w, 1), pressed ? light : shade);
    p.fillRect(QRect(w - 1, 0, 1, h), pressed ? light : shade);

    // A pressed button's arrow sinks one pixel down and to the right.
    const int shift = pressed ? 1 : 0;
    const int cx = PictureWidth / 2 + shift;
    const int cy = PictureHeight / 2 + shift;
    QPolygon arrow;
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
    showPicture();
}

void SkipImage::setPressedLook(bool pressed)
{
    m_pressedLook = pressed;
    showPicture();
    repaint();
}

void SkipImage::showPicture()
{
    setPixmap(picture(m_direction, m_pressedLook, devicePixelRatioF()));
}

void SkipImage::paintEvent(QPaintEvent *event)
{
    // A window moved to a screen of another scale draws its picture anew.
    if (!qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF()))
        showPicture();
    QLabel::paintEvent(event);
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
