#pragma once

#include <QRect>

// Lengths in this program are kept in twips (1/1440 inch) and turned into
// pixels only here, with the logical DPI of the primary screen.
namespace Twips {

constexpr int PerInch = 1440;

[[nodiscard]] double perPixelX();
[[nodiscard]] double perPixelY();

// Pure conversions for a given twips-per-pixel factor, rounded to the nearest pixel.
[[nodiscard]] int toPixels(int twips, double twipsPerPixel);
[[nodiscard]] int fromPixels(int pixels, double twipsPerPixel);

[[nodiscard]] int toPixelsX(int twips);
[[nodiscard]] int toPixelsY(int twips);
[[nodiscard]] int fromPixelsX(int pixels);
[[nodiscard]] int fromPixelsY(int pixels);
[[nodiscard]] QRect toPixels(const QRect &twips);
[[nodiscard]] QRect fromPixels(const QRect &pixels);

// The primary screen's full geometry in twips.
[[nodiscard]] int screenWidth();
[[nodiscard]] int screenHeight();

} // namespace Twips
