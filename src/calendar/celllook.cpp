#include "calendar/celllook.h"

#include "support/frames.h"

#include <QLabel>

namespace CellLooks {

CellLook normal()
{
    return {VbColor::LightGrey, VbColor::Black, false, FrameStyle::RaisedDkGray};
}

CellLook selected()
{
    return {VbColor::Highlight, VbColor::HighlightText, true, FrameStyle::InsetDkGray};
}

CellLook datedHoliday()
{
    return {VbColor::ActiveTitleBar, VbColor::TitleBarText, false, QString()};
}

CellLook recurringHoliday()
{
    return {VbColor::ActiveTitleBar, VbColor::TitleBarText, true, QString()};
}

} // namespace CellLooks

void ApplyLook(QLabel *cell, const CellLook &look)
{
    // A palette or font set anew repaints and re-polishes the cell even when
    // nothing differs, so only what differs is set.
    const QColor back = VbColor::toColor(look.back);
    const QColor fore = VbColor::toColor(look.fore);
    constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    const QPalette &current = cell->palette();
    bool samePalette = true;
    for (auto group : Groups) {
        samePalette = samePalette && current.color(group, QPalette::Window) == back
            && current.color(group, QPalette::WindowText) == fore;
    }
    if (!samePalette) {
        QPalette pal = current;
        for (auto group : Groups) {
            pal.setColor(group, QPalette::Window, back);
            pal.setColor(group, QPalette::WindowText, fore);
        }
        cell->setPalette(pal);
    }
    if (cell->font().bold() != look.bold) {
        QFont font = cell->font();
        font.setBold(look.bold);
        cell->setFont(font);
    }
    if (!look.tag.isEmpty())
        SetTag(cell, look.tag);
}

bool HasHolidayColours(const QLabel *cell)
{
    const QPalette &pal = cell->palette();
    return pal.color(QPalette::Active, QPalette::WindowText) == VbColor::toColor(VbColor::TitleBarText)
        && pal.color(QPalette::Active, QPalette::Window) == VbColor::toColor(VbColor::ActiveTitleBar);
}
