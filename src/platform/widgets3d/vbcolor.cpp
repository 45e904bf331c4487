#include "platform/widgets3d/vbcolor.h"

#include <QApplication>
#include <QPalette>

namespace VbColor {

QColor toColor(quint32 value, const QPalette &palette)
{
    if (!isSystemColor(value))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));

    // Desktops have no title-bar colour in the palette; a deeper highlight
    // stands in for it, so holidays stay apart from the selected day.
    switch (value & 0xFF) {
    case 2:
        return palette.color(QPalette::Active, QPalette::Highlight).darker(160);
    case 5:
        return palette.color(QPalette::Active, QPalette::Base);
    case 8:
        return palette.color(QPalette::Active, QPalette::Text);
    case 9:
    case 14:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 13:
        return palette.color(QPalette::Active, QPalette::Highlight);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

QColor toColor(quint32 value)
{
    return toColor(value, QApplication::palette());
}

} // namespace VbColor
