#include "platform/screen/svgpicture.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace {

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
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_source);
        if (m_renderer->isValid())
            m_renderer->render(painter, rect);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter p(&result);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return result;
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
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace

QPixmap SvgPixmap(const QString &source, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(source);
    if (renderer.isValid()) {
        QPainter p(&pixmap);
        renderer.render(&p);
    }
    return pixmap;
}

QIcon SvgIcon(const QString &source)
{
    return QIcon(new SvgIconEngine(source));
}
