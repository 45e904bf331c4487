#include "dialogs/selectdatelayout.h"

namespace SelectDateLayout {
namespace {

int keepOnScreen(int start, int length, int screen)
{
    if (start + length > screen)
        start = screen - length;
    // A calendar dragged partly off the left or top edge must not take the dialog with it.
    return start < 0 ? 0 : start;
}

} // namespace

QPoint Placement(const QRect &calendar, QSize form, QSize screen)
{
    const int left = calendar.left();
    const int top = calendar.top() + calendar.height() - Overlap;
    return QPoint(keepOnScreen(left, form.width(), screen.width()), keepOnScreen(top, form.height(), screen.height()));
}

ButtonLefts Buttons(int innerWidth, int buttonWidth)
{
    const int gap = (innerWidth - 2 * buttonWidth) / 3;
    return ButtonLefts{gap, 2 * gap + buttonWidth};
}

} // namespace SelectDateLayout
