/*
 * Computes the calendar's sizes and positions in twips, with no state of its own. A design
 * adjusted by FitCaption can be measured by WindowSize, and the panels from LayoutHeader feed
 * BuildGrid. The grid takes its column pitch from the year panel's width and its row pitch from
 * that panel's height, so a change to the header moves every cell.
 */
#include "calendar/controls/calendarlayout.h"

#include <algorithm>
#include <cmath>

namespace CalendarLayout {

QSize WindowSize(const Design &d)
{
    const int margin = 3 * 40;
    const int width = int(std::lround((d.dayBox.width() + 10) * 7 + 2.5 * margin));
    const int height = d.dayBox.height() * 8 + d.panel.height() * 2 + 2 * margin + 290;
    return QSize(width, height);
}

Design FitCaption(Design d, QSize caption)
{
    if (caption.height() > d.panel.height()) {
        const int grow = caption.height() - d.panel.height();
        d.panel.setHeight(caption.height());
        // Rows are spaced by the panel height, so the cells grow by the same amount to keep
        // WindowSize tall enough.
        d.dayBox.setHeight(d.dayBox.height() + grow);
    }
    // The panel is the window's inner width less 40; a frame takes a little more.
    constexpr int frameSlack = 30;
    const int m = (d.panel.height() - d.skipImage.height()) / 2;
    const int panel = caption.width() + 2 * (d.skipImage.width() + m);
    const int window = panel + 40 + frameSlack;
    if (WindowSize(d).width() < window) {
        // WindowSize's width formula solved for the cell and rounded up: a needed 2194 gives
        // ceil(1894 / 7) - 10 = 261, for which WindowSize returns 2197.
        const int cell = int(std::ceil((window - 2.5 * 120) / 7.0)) - 10;
        d.dayBox.setWidth(std::max(d.dayBox.width(), cell));
    }
    return d;
}

int ColumnPitch(int innerWidth)
{
    return (innerWidth - 40) / 7;
}

Header LayoutHeader(int innerWidth, int h, QSize image, bool weekColumn)
{
    Header header;
    // Widened by one pitch c: (inner + c - 40) / 8 is c again.
    const int left = weekColumn ? (innerWidth - 40) / 8 : 0;
    // With the week column, an inner width of 2114 gives left 259 and p 1815, the same panel width
    // as 1855 gives without it.
    const int p = innerWidth - left - 40;
    const int x = (innerWidth - left - p) / 2 + 10 + left;
    const int m = (h - image.height()) / 2;
    header.month = QRect(x, 30, p, h);
    header.backImage = QPoint(m, m);
    header.forwardImage = QPoint(p - image.width() - m, m);
    header.year = QRect(x, 30 + h + m / 4, p, h);
    return header;
}

Grid BuildGrid(const Header &header)
{
    Grid grid;
    const int c = header.year.width() / 7;
    const int r = header.year.height();
    const int y0 = header.year.top() + r + 40;
    const int x0 = header.month.left() + 10;
    // Each cell is 50 twips smaller than its pitch, which leaves the gap between neighbours.
    grid.cell = QSize(c - 50, r - 50);
    for (int i = 1; i <= 7; ++i)
        grid.dayName[i] = QRect(QPoint(x0 + (i - 1) * c, y0), grid.cell);
    grid.weekNumber[0] = QRect(QPoint(x0 - c, y0), grid.cell);
    for (int row = 1; row <= 6; ++row) {
        grid.weekNumber[row] = QRect(QPoint(x0 - c, y0 + row * r), grid.cell);
        for (int column = 1; column <= 7; ++column)
            grid.dayBox[column + (row - 1) * 7] = QRect(QPoint(x0 + (column - 1) * c, y0 + row * r), grid.cell);
    }
    return grid;
}

QRect DotButton(const QRect &cell)
{
    return QRect(cell.left() - 5, cell.top() - 5, cell.width() + 10, cell.height() + 10);
}

} // namespace CalendarLayout
