#pragma once

#include <QString>

// Whether the program can open its display, asked before the application
// object is made: Qt's X11 and Wayland plugins abort the process when they
// cannot, so a script would see a crash instead of an answer.
namespace DisplayAccess {

// platform: the toolkit's -platform value, else QT_QPA_PLATFORM ("xcb",
// "wayland;xcb", "offscreen", with or without ":options"); empty: Qt's
// default, X11 or Wayland. display: the -display value, else DISPLAY.
// True when one platform of the list can reach its server (an X connection,
// the Wayland compositor's socket), and for platforms that need none
// (offscreen, minimal, vnc...), which Qt is left to judge.
[[nodiscard]] bool canOpen(const QString &platform, const QString &display);

} // namespace DisplayAccess
