/*
 * Converts lengths and rectangles between twips and pixels, separately for each axis. The
 * conversions that take no factor ask the primary screen for its DPI on each call, so a changed
 * DPI takes effect at once.
 */
#include "platform/screen/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Twips {
namespace {

QScreen *primary()
{
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

double perPixelX()
{
    QScreen *s = primary();
    // Without an application or screen, 96 DPI is assumed, giving 1440 / 96 = 15 twips per pixel.
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return PerInch / (dpi > 0 ? dpi : 96.0);
}

double perPixelY()
{
    QScreen *s = primary();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return PerInch / (dpi > 0 ? dpi : 96.0);
}

int toPixels(int twips, double twipsPerPixel)
{
    return int(std::lround(twips / twipsPerPixel));
}

int fromPixels(int pixels, double twipsPerPixel)
{
    return int(std::lround(pixels * twipsPerPixel));
}

int toPixelsX(int twips)
{
    return toPixels(twips, perPixelX());
}
int toPixelsY(int twips)
{
    return toPixels(twips, perPixelY());
}
int fromPixelsX(int pixels)
{
    return fromPixels(pixels, perPixelX());
}
int fromPixelsY(int pixels)
{
    return fromPixels(pixels, perPixelY());
}

QRect toPixels(const QRect &t)
{
    // Edges are rounded, not sizes, so that rows of equal controls keep equal gaps.
    const int left = toPixelsX(t.x());
    const int top = toPixelsY(t.y());
    // At 15 twips per pixel, x 22 and width 22 give edges 1 and 3, so width 2; rounding the width
    // alone would give 1.
    return QRect(left, top, toPixelsX(t.x() + t.width()) - left, toPixelsY(t.y() + t.height()) - top);
}

QRect fromPixels(const QRect &p)
{
    return QRect(fromPixelsX(p.x()), fromPixelsY(p.y()), fromPixelsX(p.width()), fromPixelsY(p.height()));
}

int screenWidth()
{
    QScreen *s = primary();
    // Without a primary screen the result is 0.
    return s ? fromPixelsX(s->geometry().width()) : 0;
}

int screenHeight()
{
    QScreen *s = primary();
    return s ? fromPixelsY(s->geometry().height()) : 0;
}

} // namespace Twips
