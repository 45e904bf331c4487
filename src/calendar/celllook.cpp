/*
 * Defines the looks of a day cell as small values and puts them on a label through its palette,
 * font and frame tag. One path sets a whole look, the other compares two looks and touches just
 * the parts that differ, which relies on the caller naming the look the cell really has. The
 * holiday test reads the colours back from the label instead of keeping a separate record.
 */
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

namespace {

void setColours(QLabel *cell, const CellLook &look)
{
    const QColor back = VbColor::toColor(look.back);
    const QColor fore = VbColor::toColor(look.fore);
    QPalette pal = cell->palette();
    // The three groups get the same colours, so a cell does not change its look when the window
    // loses focus or the cell is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::WindowText, fore);
    }
    cell->setPalette(pal);
}

void setBold(QLabel *cell, bool bold)
{
    QFont font = cell->font();
    font.setBold(bold);
    cell->setFont(font);
}

} // namespace

void ApplyLook(QLabel *cell, const CellLook &look)
{
    setColours(cell, look);
    setBold(cell, look.bold);
    if (!look.tag.isEmpty())
        SetTag(cell, look.tag);
}

void ApplyLookChange(QLabel *cell, const CellLook &from, const CellLook &to)
{
    // A palette or font set anew repaints and re-polishes the cell even when
    // nothing differs, so only what differs is set.
    if (from.back != to.back || from.fore != to.fore)
        setColours(cell, to);
    if (from.bold != to.bold)
        setBold(cell, to.bold);
    // From selected to a holiday look the tag is empty, so the cell keeps its inset frame.
    if (!to.tag.isEmpty() && to.tag != from.tag)
        SetTag(cell, to.tag);
}

bool HasHolidayColours(const QLabel *cell)
{
    // One group is enough, since setColours writes them alike. Boldness is not compared, as it is
    // what separates the recurring look from the dated one.
    const QPalette &pal = cell->palette();
    return pal.color(QPalette::Active, QPalette::WindowText) == VbColor::toColor(VbColor::TitleBarText)
        && pal.color(QPalette::Active, QPalette::Window) == VbColor::toColor(VbColor::ActiveTitleBar);
}
