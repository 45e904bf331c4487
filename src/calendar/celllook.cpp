#include "celllook.h"

#include "frames.h"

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
    QPalette pal = cell->palette();
    const QColor back = VbColor::toColor(look.back);
    const QColor fore = VbColor::toColor(look.fore);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::WindowText, fore);
    }
    cell->setPalette(pal);
    QFont font = cell->font();
    font.setBold(look.bold);
    cell->setFont(font);
    if (!look.tag.isEmpty())
        SetTag(cell, look.tag);
}
