#pragma once

#include <QColor>
#include <QtGlobal>

class QPalette;

// Colours are stored the classic way: &H00BBGGRR, or &H8000000n for system colour n.
namespace VbColor {

constexpr quint32 LightGrey = 0xC0C0C0;
constexpr quint32 DarkGrey = 0x808080;
constexpr quint32 Black = 0x000000;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 ActiveTitleBar = 0x80000002;
constexpr quint32 WindowBackground = 0x80000005;
constexpr quint32 WindowText = 0x80000008;
constexpr quint32 TitleBarText = 0x80000009;
constexpr quint32 Highlight = 0x8000000D;
constexpr quint32 HighlightText = 0x8000000E;

[[nodiscard]] constexpr bool isSystemColor(quint32 value)
{
    return (value & 0x80000000u) != 0;
}

// Resolves a stored colour; system colours follow the given palette.
[[nodiscard]] QColor toColor(quint32 value, const QPalette &palette);
[[nodiscard]] QColor toColor(quint32 value);

// Black or white, whichever reads better on `back`.
[[nodiscard]] QColor readableOn(const QColor &back);
// Where a back colour is fixed, its text colour is fixed with it, so that a
// dark desktop palette cannot put light text on it. The roles are a widget's
// own (Window with WindowText, Button with ButtonText, Base with Text).
enum FixedRole { FixWindow = 1, FixButton = 2, FixBase = 4 };
void setFixedBack(QPalette &palette, const QColor &back, int roles);

} // namespace VbColor
