#include "platform/screen/formgeometry.h"

#include "platform/screen/twips.h"
#include "platform/screen/windowframe.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace FormGeometry {
namespace {

const char *const AskedFrame = "orvFrameMargins";

// A hidden widget keeps its geometry to itself until it is shown; the native
// window is told at once, so the window manager maps a window already placed
// and sized. A native window left at an older size would later report that
// size back and shrink the widget to it.
void tellNativeWindow(QWidget *window)
{
    QWindow *native = window->windowHandle();
    if (window->isVisible() || !native || !window->testAttribute(Qt::WA_WState_Created))
        return;
    if (window->testAttribute(Qt::WA_Moved))
        native->setGeometry(window->geometry());
    else
        native->resize(window->size());
}

QMargins asQtKnowsIt(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

QMargins frameMargins(QWidget *window)
{
    // Once the window is on screen Qt knows the frame; before, it knows it only
    // where the platform draws none of its own, so the window manager is asked.
    const QMargins known = asQtKnowsIt(window);
    if (!known.isNull() || !window->isWindow())
        return known;
    const QVariant asked = window->property(AskedFrame);
    if (asked.isValid())
        return asked.value<QMargins>();
    if (window->isVisible())
        return known;
    // Asked once: where nobody answers, nobody will.
    const QMargins extents = WindowFrame::requestExtents(window).value_or(known);
    window->setProperty(AskedFrame, QVariant::fromValue(extents));
    return extents;
}

QRect frame(const QWidget *window)
{
    QWidget *w = const_cast<QWidget *>(window);
    return Twips::fromPixels(window->geometry().marginsAdded(frameMargins(w)));
}

void move(QWidget *window, int left, int top)
{
    const QPoint place(Twips::toPixelsX(left), Twips::toPixelsY(top));
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Before the native window exists, move() places the frame.
        window->move(place);
        return;
    }
    // A native window's move() places the client area offset by the frame Qt
    // knows of, which is none until the window manager has shown it: the
    // client area goes inside the frame the window manager will draw.
    const QMargins m = frameMargins(window);
    const QPoint client = place + QPoint(m.left(), m.top());
    window->move(client - (window->geometry().topLeft() - window->pos()));
    tellNativeWindow(window);
}

void resizeFrame(QWidget *window, int width, int height)
{
    const QSize outer(Twips::toPixelsX(width), Twips::toPixelsY(height));
    window->resize(outer.shrunkBy(frameMargins(window)));
    tellNativeWindow(window);
}

void setFrame(QWidget *window, const QRect &twips)
{
    resizeFrame(window, twips.width(), twips.height());
    move(window, twips.left(), twips.top());
}

void setFrameSize(QWidget *window, int width, int height)
{
    // The frame may depend on whether the window can be resized: ask with the final kind.
    const QSize outer(Twips::toPixelsX(width), Twips::toPixelsY(height));
    window->setFixedSize(outer);
    window->setProperty(AskedFrame, QVariant());
    const QMargins m = frameMargins(window);
    window->setFixedSize(outer.shrunkBy(m));
    tellNativeWindow(window);
}

QSize innerSize(const QWidget *window)
{
    const QSize fixed = window->minimumSize();
    return window->isWindow() && fixed == window->maximumSize() ? fixed : window->size();
}

int innerWidth(const QWidget *window)
{
    return Twips::fromPixelsX(innerSize(window).width());
}

int innerHeight(const QWidget *window)
{
    return Twips::fromPixelsY(innerSize(window).height());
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
