#pragma once

#include <QPalette>

class QPainter;
class QRect;
class QString;

// 3-D text styles of the panels and buttons: 0 plain, 1 raised light,
// 2 raised heavy, 3 inset light, 4 inset heavy.
namespace Text3D {

constexpr int Plain = 0;
constexpr int RaisedLight = 1;
constexpr int RaisedHeavy = 2;
constexpr int InsetLight = 3;
constexpr int InsetHeavy = 4;

// The letters take the palette's `face` colour: window text on a panel, button
// text on a button, whose face is the style's button colour.
void draw(QPainter &painter, const QRect &rect, int flags, const QString &text, int style, const QPalette &palette,
          bool enabled = true, QPalette::ColorRole face = QPalette::WindowText);

} // namespace Text3D
