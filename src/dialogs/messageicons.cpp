#include "dialogs/messageicons.h"

#include "dialogs/dialogaccessible.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace {

// Colours of the 16-colour palette; no anti-aliasing, so no others appear.
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Yellow(255, 255, 0);
const QColor Navy(0, 0, 128);

// The size is in pixels, not points, so the glyph keeps its proportion to the shape around it
// whatever the screen's DPI.
QFont glyphFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Drawn at the screen's own resolution, so that a scaled screen shows sharp edges and letters.
QPixmap blank(int size, qreal devicePixelRatio)
{
    // The pixmap has size times ratio real pixels, while painting stays in logical units: 34 at a
    // ratio of 1.5 gives 51 pixels, still addressed as 0 to 33.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap stopIcon(qreal devicePixelRatio)
{
    QPixmap pixmap = blank(32, devicePixelRatio);
    QPainter p(&pixmap);
    const QPolygon octagon({QPoint(9, 0), QPoint(22, 0), QPoint(31, 9), QPoint(31, 22), QPoint(22, 31), QPoint(9, 31),
                            QPoint(0, 22), QPoint(0, 9)});
    p.setPen(Black);
    p.setBrush(Red);
    p.drawPolygon(octagon);
    // A white ring inside the black edge, as on a road sign.
    p.setPen(White);
    // Without this the inner polygon would be filled too and cover the red.
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({QPoint(10, 2), QPoint(21, 2), QPoint(29, 10), QPoint(29, 21), QPoint(21, 29),
                            QPoint(10, 29), QPoint(2, 21), QPoint(2, 10)}));
    p.setFont(glyphFont(9, true));
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("STOP"));
    return pixmap;
}

QPixmap discIcon(const QColor &disc, const QColor &glyphColor, const QString &glyph, int glyphPixels,
                 qreal devicePixelRatio)
{
    QPixmap pixmap = blank(34, devicePixelRatio);
    QPainter p(&pixmap);
    p.setPen(Black);
    p.setBrush(disc);
    // The one-pixel outline adds to the 31 x 31 rectangle, so the disc spans 32 pixels, the same
    // square the glyph is centred in.
    p.drawEllipse(QRect(1, 1, 31, 31));
    p.setPen(glyphColor);
    p.setFont(glyphFont(glyphPixels, true));
    p.drawText(QRect(1, 1, 32, 32), Qt::AlignCenter, glyph);
    return pixmap;
}

} // namespace

QPixmap MessageIcon(int index, qreal devicePixelRatio)
{
    switch (index) {
    case 16:
        return stopIcon(devicePixelRatio);
    case 32:
        return discIcon(Green, White, QStringLiteral("?"), 24, devicePixelRatio);
    case 48:
        return discIcon(Yellow, Black, QStringLiteral("!"), 24, devicePixelRatio);
    case 64:
        return discIcon(Navy, White, QStringLiteral("i"), 24, devicePixelRatio);
    // Index 0, IconIndexFor's answer for no icon, ends here and gives a null pixmap.
    default:
        return QPixmap();
    }
}

namespace {

QString iconName(int index)
{
    switch (index) {
    case 16:
        return QCoreApplication::translate("MessageIcons", "Stop");
    case 32:
        return QCoreApplication::translate("MessageIcons", "Question");
    case 48:
        return QCoreApplication::translate("MessageIcons", "Warning");
    default:
        return QCoreApplication::translate("MessageIcons", "Information");
    }
}

} // namespace

PictureBox::PictureBox(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_image(MessageIcon(index, devicePixelRatioF()))
{
    InstallDialogAccessibility();
    setObjectName(QStringLiteral("PictureForBmp_%1").arg(index));
    setAccessibleName(iconName(index));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // The ratio read in the constructor can be out of date once the window is shown on, or moved
    // to, another screen.
    if (!qFuzzyCompare(m_image.devicePixelRatio(), devicePixelRatioF()))
        m_image = MessageIcon(m_index, devicePixelRatioF());
    QPainter p(this);
    p.drawPixmap(0, 0, m_image);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // The base class is not called, so the event stays accepted and the press does not go on to
    // the parent widget.
    emit pressed(m_index, event->button());
}
