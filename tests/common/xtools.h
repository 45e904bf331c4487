#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// Reading the desktop with the X tools from Debian (xprop, xwininfo, xdotool),
// not with our own code. Window ids are X window ids of client windows.
namespace XTools {

// The tool's standard output, or nothing when it failed.
[[nodiscard]] std::optional<QString> run(const QString &program, const QStringList &arguments);
// Runs xdotool: empty when it did what it was asked, else why not (its exit and
// standard error), so that a test stops at the step that failed and says why.
[[nodiscard]] QString xdotool(const QStringList &arguments);

// The values of a property as xprop prints them after "=", split at commas;
// empty when the window has no such property.
[[nodiscard]] QStringList property(quint64 window, const QString &name);
[[nodiscard]] QStringList rootProperty(const QString &name);

// Every client window the window manager manages, in the order it took them.
[[nodiscard]] QList<quint64> clientWindows();
// The top-level client window the window manager manages for a process.
[[nodiscard]] std::optional<quint64> clientWindowOf(qint64 pid);

// The client area on the screen and the frame the window manager drew around it.
[[nodiscard]] std::optional<QRect> clientRect(quint64 window);
[[nodiscard]] std::optional<QRect> frameRect(quint64 window);

// WM_STATE: 1 normal, 3 iconic; 0 when unknown.
[[nodiscard]] int wmState(quint64 window);
[[nodiscard]] bool hasNetState(quint64 window, const QString &state);
[[nodiscard]] quint64 activeWindow();
// Topmost last, as the window manager stacks its clients.
[[nodiscard]] QList<quint64> stacking();

// For a test's failure message when a program did not do what keys asked: the
// window with the input focus, the window manager's active window, and where
// each of the program's threads stands (gdb's backtraces, else the kernel's wait channels).
[[nodiscard]] QString stateReport(qint64 pid);

} // namespace XTools
