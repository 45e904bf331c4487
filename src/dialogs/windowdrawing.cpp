/*
 * Keeps a list of coloured lines for a window and paints them through an event filter on that
 * window. Adding or clearing lines changes the list and asks for a repaint; the filter then turns
 * the stored twips into pixels at each paint.
 */
#include "dialogs/windowdrawing.h"

#include "platform/screen/twips.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

WindowDrawing::WindowDrawing(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("WindowDrawing"));
    window->installEventFilter(this);
}

WindowDrawing *WindowDrawing::of(QWidget *window)
{
    if (auto *drawing = window->findChild<WindowDrawing *>(QString(), Qt::FindDirectChildrenOnly))
        return drawing;
    // The window becomes the parent, so the next call finds this object again and Qt deletes it
    // together with the window.
    return new WindowDrawing(window);
}

void WindowDrawing::addLine(const QLine &twips, const QColor &color)
{
    m_lines.append({twips, color});
    m_window->update();
}

void WindowDrawing::clear()
{
    m_lines.clear();
    m_window->update();
}

bool WindowDrawing::eventFilter(QObject *watched, QEvent *event)
{
    // Painted over the window's background, before the window's own painting.
    if (watched == m_window && event->type() == QEvent::Paint && !m_lines.isEmpty()) {
        QPainter p(m_window);
        for (const Line &line : std::as_const(m_lines)) {
            // Width 0 is a cosmetic pen, one pixel wide under any scaling.
            p.setPen(QPen(line.color, 0));
            p.drawLine(Twips::toPixelsX(line.twips.x1()), Twips::toPixelsY(line.twips.y1()),
                       Twips::toPixelsX(line.twips.x2()), Twips::toPixelsY(line.twips.y2()));
        }
    }
    // False passes the event on, so the window still does its own painting.
    return false;
}
