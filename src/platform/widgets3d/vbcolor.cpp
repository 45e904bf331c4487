#include "platform/widgets3d/vbcolor.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace VbColor {
namespace {

double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Desktops have no title-bar colour in the palette; a deeper highlight stands
// in for it, so holidays stay apart from the selected day.
QColor titleBar(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight).darker(160);
}

// The highlighted text where it reads on the deeper shade; a palette with dark
// highlighted text on a light highlight gets white or black instead.
QColor titleBarText(const QPalette &palette)
{
    const QColor bar = titleBar(palette);
    const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
    if (contrast(text, bar) >= 4.5)
        return text;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrast(white, bar) >= contrast(black, bar) ? white : black;
}

} // namespace

QColor toColor(quint32 value, const QPalette &palette)
{
    if (!isSystemColor(value))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));

    switch (value & 0xFF) {
    case 2:
        return titleBar(palette);
    case 5:
        return palette.color(QPalette::Active, QPalette::Base);
    case 8:
        return palette.color(QPalette::Active, QPalette::Text);
    case 9:
        return titleBarText(palette);
    case 14:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 13:
        return palette.color(QPalette::Active, QPalette::Highlight);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

QColor readableOn(const QColor &back)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrast(white, back) > contrast(black, back) ? white : black;
}

void setFixedBack(QPalette &palette, const QColor &back, int roles)
{
    const QColor text = readableOn(back);
    const std::pair<FixedRole, std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs[] = {
        {FixWindow, {QPalette::Window, QPalette::WindowText}},
        {FixButton, {QPalette::Button, QPalette::ButtonText}},
        {FixBase, {QPalette::Base, QPalette::Text}},
    };
    for (const auto &[role, colors] : pairs) {
        if (!(roles & role))
            continue;
        palette.setColor(colors.first, back);
        // Disabled text keeps the desktop's own, dimmed look.
        palette.setColor(QPalette::Active, colors.second, text);
        palette.setColor(QPalette::Inactive, colors.second, text);
    }
}

QColor toColor(quint32 value)
{
    return toColor(value, QApplication::palette());
}

} // namespace VbColor
