#include "platform/screen/staysontop.h"

#include <QWidget>
#include <QWindow>

void SetStaysOnTop(QWidget *window, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow *handle = window->windowHandle();
    if (!handle) {
        // Nothing on screen yet: the flag simply applies when the window is created.
        window->setWindowFlags(flags);
        return;
    }
    // QWidget::setWindowFlags would re-create a live window: it hides it, may
    // place it anew and activates it on show. The native window takes the
    // flag as it is.
    window->overrideWindowFlags(flags);
    handle->setFlags(flags);
    if (on && window->isVisible())
        window->raise();
}
