/*
 * Creates the help window at the first request, reuses it for later ones and deletes it in
 * CloseHelp(). While a modal dialog is open, the window is tied to that dialog and let go when the
 * dialog hides.
 */
#include "help/helpcalls.h"

#include "platform/screen/pointer.h"
#include "help/helpviewer.h"
#include "state/programstate.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

// Turns null by itself when the window is deleted, so the next request makes a new one.
QPointer<HelpViewer> viewer;
QMetaObject::Connection modalWatch;

// Help asked for from a modal dialog must not be blocked by that dialog: the
// window becomes the dialog's own while it is open.
void keepUsableAboveModal(HelpViewer *help)
{
    QWindow *handle = help->windowHandle();
    QWindow *modal = QGuiApplication::modalWindow();
    if (!handle || modal == handle)
        return;
    handle->setTransientParent(modal);
    if (!modal)
        return;
    QObject::disconnect(modalWatch);
    modalWatch = QObject::connect(modal, &QWindow::visibleChanged, handle, [handle, modal](bool visible) {
        // A later request may have tied the window to another dialog, which must stay its parent.
        if (!visible && handle->transientParent() == modal)
            handle->setTransientParent(nullptr);
    });
}

} // namespace

void ShowHelp(int contextId)
{
    ShowHelpFile(Globals.HelpFile, contextId);
}

void ShowHelpFile(const QString &helpFile, int contextId)
{
    MousePointer::set(MousePointer::Hourglass);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (!viewer)
            viewer = new HelpViewer;
        // Forces the native window into being; without it windowHandle() is null and
        // keepUsableAboveModal() returns early.
        viewer->winId();
        keepUsableAboveModal(viewer);
        viewer->showContext(helpFile, contextId);
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
    }
    MousePointer::set(MousePointer::Default);
}

void CloseHelp()
{
    if (!viewer)
        return;
    viewer->close();
    delete viewer.data();
}

HelpViewer *ActiveHelpViewer()
{
    return viewer;
}
