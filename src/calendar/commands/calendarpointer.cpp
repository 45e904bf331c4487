/*
 * Turns mouse input on the calendar window into date steps, commands and status texts. Skip
 * buttons and day cells report through signals, the dot button through an event filter, and the
 * wheel through a direct call to wheel(). Date steps and status texts go straight to the
 * FormCalendar, while wheel notches and the pop-up menu go through CalendarCommands. The skip
 * images, day cells and dot button must exist before construction, which connects to them at once.
 */
#include "calendar/commands/calendarpointer.h"

#include "calendar/commands/calendarcommands.h"
#include "calendar/controls/daybox.h"
#include "calendar/formcalendar.h"
#include "calendar/month/monthgrid.h"
#include "state/programstate.h"
#include "calendar/controls/skipimage.h"
#include "platform/widgets3d/sspanel.h"

#include "platform/screen/virtualkeys.h"

#include <QMouseEvent>
#include <QWheelEvent>

CalendarPointer::CalendarPointer(FormCalendar *calendar, CalendarCommands *commands)
    : QObject(calendar)
    , m_calendar(calendar)
    , m_commands(commands)
{
    connectSkip(calendar->skipBackMonth(), QStringLiteral("Prior Month Button Clicked"), &FormCalendar::PreviousMonth);
    connectSkip(calendar->skipForwardMonth(), QStringLiteral("Next Month Button Clicked"), &FormCalendar::NextMonth);
    connectSkip(calendar->skipBackYear(), QStringLiteral("Prior Year Button Clicked"), &FormCalendar::PreviousYear);
    connectSkip(calendar->skipForwardYear(), QStringLiteral("Next Year Button Clicked"), &FormCalendar::NextYear);

    for (int i = 1; i <= MonthGrid::CellCount; ++i) {
        DayBox *cell = calendar->dayBox(i);
        connect(cell, &DayBox::pressed, this, &CalendarPointer::pressDay);
        connect(cell, &DayBox::doubleClicked, this, &CalendarPointer::doubleClickDay);
    }
    m_dot = calendar->dotButton();
    m_dot->installEventFilter(this);
}

CalendarPointer::~CalendarPointer()
{
    // The panel may be destroyed first; the QPointer then reads null and there is no filter left
    // to remove.
    if (m_dot)
        m_dot->removeEventFilter(this);
}

void CalendarPointer::connectSkip(SkipImage *image, const QString &status, void (FormCalendar::*step)())
{
    connect(image, &SkipImage::pressed, image, [image] { image->setPressedLook(true); });
    // The release belongs to the button that took the press, wherever the pointer is now.
    connect(image, &SkipImage::released, this, [this, image, status, step] {
        // The lambda runs long after connectSkip returns, so status and step are captured by
        // value.
        image->setPressedLook(false);
        m_calendar->SetStatus(status);
        (m_calendar->*step)();
    });
}

void CalendarPointer::pressDay(int index)
{
    DayBox *cell = m_calendar->dayBox(index);
    // The current date is dereferenced below, so it must hold a value; pressing the cell already
    // selected does nothing.
    if (!cell || !cell->isEnabled() || index == m_calendar->selectedBox() || !Globals.CurrentDate)
        return;
    // A day of the shown month: the step stays in the month, so only the highlight moves.
    const qint64 days = index - MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_calendar->firstBox());
    // The offset is signed: with the current day in cell 12, pressing cell 15 moves by 3 and
    // pressing cell 10 by -2.
    m_calendar->MoveBy(days);
    m_calendar->SetStatus(QStringLiteral("Date Changed by Mouse Click"));
}

void CalendarPointer::wheel(QWheelEvent *event)
{
    event->accept();
    // Some systems turn a wheel with Shift held into a sideways one.
    const QPoint delta = event->angleDelta();
    // Movement short of a notch is kept for the next event: four deltas of 30 make one step of
    // 120, and a delta of 150 steps once and leaves 30.
    m_wheelRest += delta.y() != 0 ? delta.y() : delta.x();
    const int shift = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    constexpr int Notch = QWheelEvent::DefaultDeltasPerStep;
    for (; m_wheelRest >= Notch; m_wheelRest -= Notch)
        m_commands->CommandKey(VirtualKey::PageDown, shift);
    for (; m_wheelRest <= -Notch; m_wheelRest += Notch)
        m_commands->CommandKey(VirtualKey::PageUp, shift);
}

void CalendarPointer::doubleClickDay(int index)
{
    DayBox *cell = m_calendar->dayBox(index);
    // The index serves only to reject empty cells. The schedule opens only when acceptPick()
    // returns false.
    if (cell && cell->isEnabled() && !m_calendar->acceptPick())
        m_calendar->OpenScheduleForDay();
}

bool CalendarPointer::eventFilter(QObject *watched, QEvent *event)
{
    SSPanel *dot = m_dot;
    if (!dot || watched != dot)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        dot->setBevelOuter(SSPanel::Inset);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        dot->setBevelOuter(SSPanel::Raised);
        // A click: the left button let go over the button.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Letting go outside the panel raises the bevel again but opens no menu, so a press can be
        // abandoned by dragging away.
        if (mouse->button() == Qt::LeftButton && dot->rect().contains(mouse->position().toPoint()))
            m_commands->ShowPopupMenu();
    }
    // Returning false lets the panel handle the event itself as well.
    return false;
}
