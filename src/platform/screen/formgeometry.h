#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// A window's Left/Top/Width/Height in twips are its outer frame; inner sizes
// are its client area. Where nothing draws a frame the two coincide.
namespace FormGeometry {

// The frame around the client area in pixels, also before the window is first
// shown where the window manager tells (X11); none where nothing draws one.
[[nodiscard]] QMargins frameMargins(QWidget *window);

[[nodiscard]] QRect frame(const QWidget *window);
void move(QWidget *window, int left, int top);
// The outer size of a window of fixed size.
void setFrameSize(QWidget *window, int width, int height);
// The outer size, and place and outer size, of a window the user may resize.
void resizeFrame(QWidget *window, int width, int height);
void setFrame(QWidget *window, const QRect &twips);
// The size of the client area in pixels. That of a window of fixed size is the
// size it was given: until the window system has caught up, Qt may still hold a
// size the window had before.
[[nodiscard]] QSize innerSize(const QWidget *window);
[[nodiscard]] int innerWidth(const QWidget *window);
[[nodiscard]] int innerHeight(const QWidget *window);

// A child control's rectangle in its window's client coordinates, in twips.
[[nodiscard]] QRect control(const QWidget *control);
void setControl(QWidget *control, const QRect &twips);

} // namespace FormGeometry
