/*
 * Turns mouse actions on the calendar into date steps, day selection, the schedule and the pop-up
 * menu. The skip images and day cells report by signal, while the dot button is watched through an
 * event filter. Selecting a day writes Globals.CurrentDate first, then updates the highlight, the
 * published date and the status.
 */
#include "calendar/calendarpointer.h"

#include "calendar/calendarcommands.h"
#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "calendar/laterwindows.h"
#include "calendar/monthgrid.h"
#include "support/state/programstate.h"
#include "calendar/skipimage.h"
#include "platform/widgets3d/sspanel.h"

#include <QMouseEvent>

CalendarPointer::CalendarPointer(FormCalendar *calendar, CalendarCommands *commands)
    : QObject(calendar)
    , m_calendar(calendar)
    , m_commands(commands)
{
    connectSkip("ImageSkipBackMonth", QStringLiteral("Prior Month Button Clicked"), &FormCalendar::PreviousMonth);
    connectSkip("ImageSkipForwardMonth", QStringLiteral("Next Month Button Clicked"), &FormCalendar::NextMonth);
    connectSkip("ImageSkipBackYear", QStringLiteral("Prior Year Button Clicked"), &FormCalendar::PreviousYear);
    connectSkip("ImageSkipForwardYear", QStringLiteral("Next Year Button Clicked"), &FormCalendar::NextYear);

    // Cells are numbered from 1, so the loop includes CellCount.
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
    if (m_dot)
        m_dot->removeEventFilter(this);
}

// The image is found by its object name, so the calendar must have built its skip images before
// this object is created.
void CalendarPointer::connectSkip(const char *name, const QString &status, void (FormCalendar::*step)())
{
    auto *image = m_calendar->findChild<SkipImage *>(QString::fromLatin1(name));
    connect(image, &SkipImage::pressed, image, [image] { image->setPressedLook(true); });
    // The release belongs to the button that took the press, wherever the pointer is now.
    connect(image, &SkipImage::released, this, [this, image, status, step] {
        // The image is raised again before the step runs, so its look does not depend on what the
        // step does.
        image->setPressedLook(false);
        m_calendar->SetStatus(status);
        (m_calendar->*step)();
    });
}

// A press on a disabled cell, on the day already selected, or without a current date changes
// nothing, not even the status.
void CalendarPointer::pressDay(int index)
{
    DayBox *cell = m_calendar->dayBox(index);
    if (!cell || !cell->isEnabled() || index == m_calendar->selectedBox() || !Globals.CurrentDate)
        return;
    const QDate shown = *Globals.CurrentDate;
    // firstBox is the cell of day 1: if that is cell 4, a press on cell 10 gives 10 - 4 + 1 = day
    // 7.
    Globals.CurrentDate = QDate(shown.year(), shown.month(), index - m_calendar->firstBox() + 1);
    m_calendar->SelectBox(index);
    m_calendar->PublishDate();
    m_calendar->SetStatus(QStringLiteral("Date Changed by Mouse Click"));
}

// The index serves only for the enabled test. No day is passed on, so the date must already have
// been set by the press.
void CalendarPointer::doubleClickDay(int index)
{
    DayBox *cell = m_calendar->dayBox(index);
    if (cell && cell->isEnabled())
        OpenScheduleForDay(m_calendar);
}

// Returns false throughout, so the dot button still gets its own events.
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
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it, hence the test of the position.
        if (mouse->button() == Qt::LeftButton && dot->rect().contains(mouse->position().toPoint()))
            m_commands->ShowPopupMenu();
    }
    return false;
}
