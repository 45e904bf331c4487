#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// What the window manager puts around a top-level window. X11 window managers
// tell it only after mapping, unless asked beforehand (_NET_REQUEST_FRAME_EXTENTS),
// and Qt does not ask; without it a window would be placed and sized by its
// client area and then grow by its title bar.
namespace WindowFrame {

// Asks the window manager for the frame it will give `window` (a created native
// window on X11) and waits for the answer a short while. Nothing where the
// platform is not X11, no window manager runs or it does not answer.
[[nodiscard]] std::optional<QMargins> requestExtents(QWidget *window);

} // namespace WindowFrame
