#pragma once

#include <QString>

// Whether the program can open its display, asked before the application
// object is made: Qt's X11 and Wayland plugins abort the process when they
// cannot, so a script would see a crash instead of an answer.
namespace DisplayAccess {

// platform: the toolkit's -platform value, else QT_QPA_PLATFORM ("xcb",
// "wayland;xcb", "offscreen", with or without ":options"); empty: Qt's
// default, X11 or Wayland. display: the -display value, else DISPLAY.
// Open when one platform of the list has its plugin installed where Qt looks
// and can reach its server (an X connection, the Wayland compositor's socket);
// platforms that need no server (offscreen, minimal, vnc...) need only their
// plugin. Open names the platform found; NoPlugin the first platform that had
// its server but no plugin.
struct Access
{
    enum Outcome { Open, NoDisplay, NoPlugin } outcome = NoDisplay;
    QString plugin;
};
[[nodiscard]] Access check(const QString &platform, const QString &display);

} // namespace DisplayAccess
