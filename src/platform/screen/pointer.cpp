/*
 * Shows the hourglass through an application-wide override cursor and remembers which of the two
 * shapes was last set.
 */
#include "platform/screen/pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace MousePointer {
namespace {
int shape = Default;
}

void set(int newShape)
{
    if (!qGuiApp)
        return;
    if (newShape == Hourglass) {
        // A repeated Hourglass replaces the current override instead of pushing another one.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    shape = newShape == Hourglass ? Hourglass : Default;
}

int current()
{
    return shape;
}

} // namespace MousePointer
