#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The calendar window's geometry in twips, worked out from its design sizes.
namespace CalendarLayout {

struct Design
{
    QSize dayBox{220, 200};
    QSize panel{1815, 250};
    QSize skipImage{285, 195}; // 19 x 13 pixels at 15 twips a pixel
};

// The outer window size: 1910 x 2630 with the design values.
[[nodiscard]] QSize WindowSize(const Design &design);

// The design grown, where it must, so that a caption of `caption` twips (the
// longest month name in the font in use, with the panel's margins) fits each
// header panel between its skip images: taller panels and rows, wider cells and
// the window with them. The design itself when the caption fits.
[[nodiscard]] Design FitCaption(Design design, QSize caption);

struct Header
{
    QRect month;
    QRect year;
    // Skip images, inside their panels; the year panel's images sit at the same places.
    QPoint backImage;
    QPoint forwardImage;
};

// With `weekColumn` the window is one grid column wider than designed: the
// header and the seven day columns keep their design sizes to the right of it.
[[nodiscard]] Header LayoutHeader(int innerWidth, int panelHeight, QSize skipImage, bool weekColumn = false);

// The width one grid column adds to a window of the given inner width (design
// sizes, no week column): the pitch of its day columns.
[[nodiscard]] int ColumnPitch(int innerWidth);

struct Grid
{
    QSize cell; // every heading and day cell
    std::array<QRect, 8> dayName; // 1..7 used
    std::array<QRect, 43> dayBox; // 1..42 used
    // The week numbers, one a row, one column left of the day cells, under the
    // column's heading (0; outside the window unless the header left room for them).
    std::array<QRect, 7> weekNumber;
};

[[nodiscard]] Grid BuildGrid(const Header &header);

// The "..." button covers cell 42 and five twips around it.
[[nodiscard]] QRect DotButton(const QRect &cell42);

} // namespace CalendarLayout
