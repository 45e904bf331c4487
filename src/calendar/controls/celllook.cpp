/*
 * Supplies the fixed colours, weight and frame tag of a calendar cell by its kind, in the form
 * DayBox::setLook takes.
 */
#include "calendar/controls/celllook.h"

#include "support/frames.h"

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
    // The colours are those of datedHoliday, so only the bold weight tells the two apart.
    return {VbColor::ActiveTitleBar, VbColor::TitleBarText, true, QString()};
}

CellLook weekNumber()
{
    return {VbColor::LightGrey, VbColor::ActiveTitleBar, false, FrameStyle::InsetDkGray};
}

} // namespace CellLooks
