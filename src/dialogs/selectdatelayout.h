#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the select-date dialog goes and how its buttons share its width (twips).
namespace SelectDateLayout {

// Client height of the dialog: the text panel over the button panel.
constexpr int InnerHeight = 795;
// The dialog covers this much of the calendar's bottom edge.
constexpr int Overlap = 25;
constexpr int ButtonWidth = 750;
constexpr int ButtonTop = 90;

// Directly below the calendar (overlapping its bottom edge), pulled back onto
// the screen where it would stick out, never to a negative position.
[[nodiscard]] QPoint Placement(const QRect &calendar, QSize form, QSize screen);

struct ButtonLefts
{
    int ok = 0;
    int cancel = 0;
};

// Two buttons and three equal gaps across the inner width.
[[nodiscard]] ButtonLefts Buttons(int innerWidth, int buttonWidth = ButtonWidth);

} // namespace SelectDateLayout
