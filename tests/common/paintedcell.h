#pragma once

#include <QColor>

class QLabel;

// What a one-line caption such as a day cell shows on the screen, read from its
// painting without anti-aliasing: the back (its commonest colour), the letters
// (the colour that stands farthest from the back) and whether they are bold,
// by how much they cover against the caption drawn plainly in each weight.
// Colours as a screen holds them (8 bits a channel): compare them by rgb().
struct PaintedCaption
{
    QColor back;
    QColor letters;
    bool bold = false;
};

[[nodiscard]] PaintedCaption Painted(const QLabel *cell);

// The cell is painted in a holiday's colours (dated or recurring).
[[nodiscard]] bool HasHolidayColours(const QLabel *cell);
