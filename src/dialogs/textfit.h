#pragma once

#include <QSize>

class QWidget;

// Controls laid out in the design's twips for one font; a larger desktop font
// needs more room. These find where a text no longer fits and make room for it,
// and leave a window whose texts fit exactly as it is.
namespace TextFit {

// Pixels a grown window or panel keeps between its controls and its edges.
constexpr int Margin = 3;

// The least size at which a control shows its whole text in its own font
// (labels, fields, buttons, panels with a caption and no controls inside); an
// empty size for a control without text of its own.
[[nodiscard]] QSize neededSize(const QWidget *control);

// Grows every control of `form` whose text does not fit: wider to the right
// (a right-aligned label to the left), taller downwards, moving the controls
// beside and below it on by as much and growing the panels that hold them, and
// the window with them (its fixed size too).
void GrowToFit(QWidget *form);

} // namespace TextFit
