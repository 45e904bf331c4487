#include "platform/screen/svgpicture.h"

#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

namespace {

// Through Qt's SVG image plugin rather than Qt SVG linked in: the plugin, and
// Qt SVG with it, loads at the first picture drawn, after the first window is
// on the screen, not with the program.
QImage rendered(const QString &source, const QSize &size)
{
    QImageReader reader(source, "svg");
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return image;
}

// Renders the picture only at the sizes the window system asks for, when it
// asks: a program's start-up pays for no icon sizes nobody shows.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString &source)
        : m_source(source)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // Drawn at the device's pixels, as a vector drawing would be, on a scaled screen too.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = rendered(m_source, (QSizeF(rect.size()) * ratio).toSize());
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(rendered(m_source, size));
    }

    QIconEngine *clone() const override { return new SvgIconEngine(m_source); }
    QString key() const override { return QStringLiteral("OrvSvgIconEngine"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // The sizes a window manager takes for a title bar and a task list;
        // each one offered is drawn when the window is shown.
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48)};
    }

private:
    QString m_source;
};

} // namespace

QPixmap SvgPixmap(const QString &source, const QSize &size)
{
    return QPixmap::fromImage(rendered(source, size));
}

QIcon SvgIcon(const QString &source)
{
    return QIcon(new SvgIconEngine(source));
}
