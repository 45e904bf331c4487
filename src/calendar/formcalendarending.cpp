// How the calendar window ends, and the picker role that changes it: a picker
// serves no link, keeps its own caption and hands its day to whoever started it.

#include "calendar/calendarlink.h"
#include "calendar/calendarsettings.h"
#include "calendar/formcalendar.h"
#include "dialogs/message3dstate.h"
#include "help/helpcalls.h"
#include "platform/datetime/clock.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "platform/link/singleinstance.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "schedule/scheduleentry.h"
#include "state/programstate.h"
#include "support/messageask.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

namespace {

void bringForward(QWidget *window)
{
    // A minimized window is visible to Qt: show() alone would leave it an icon.
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void FormCalendar::HideFor(HiddenFor reason)
{
    m_hiddenFor = reason;
    hide();
}

void FormCalendar::ShowAgain()
{
    m_hiddenFor = HiddenFor::Nothing;
    show();
}

void FormCalendar::activateFromLink()
{
    // After Close or Esc the window stays gone until the program ends.
    if (m_timerForClose->isActive() || m_terminated)
        return;
    // The window the user is working in comes forward: a dialog or a message
    // box, else the schedule the calendar is hidden for.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        bringForward(modal);
        return;
    }
    if (m_hiddenFor == HiddenFor::Schedule) {
        ScheduleEntry::Show(m_door);
        return;
    }
    if (m_hiddenFor != HiddenFor::Nothing)
        return;
    bringForward(this);
}

void FormCalendar::StartCloseTimer()
{
    link()->setEnding();
    hide();
    m_timerForClose->start(350);
}

void FormCalendar::setPickerTitle(const QString &title)
{
    m_pickerTitle = title;
    if (!title.isEmpty())
        setWindowTitle(title);
}

bool FormCalendar::acceptPick()
{
    if (m_role != Role::Picker)
        return false;
    if (!Globals.CurrentDate || m_terminated)
        return true;
    if (m_pickRefusal) {
        if (const auto why = m_pickRefusal(*Globals.CurrentDate)) {
            Beep();
            MessageAsk::Tell(*why, MessageStyle::MB_ICONINFORMATION | MessageStyle::MB_OK, windowTitle());
            return true;
        }
    }
    emit picked(*Globals.CurrentDate);
    return true;
}

void FormCalendar::Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    m_timerForClose->stop();
    if (m_role == Role::Picker) {
        emit pickEnded();
        return;
    }
    SetStatus(LinkNames::Application.toLower() + QStringLiteral(" terminated at ") + DateText::longTime(Clock::now()));
    // Before anything that may wait for the user (a failed settings write asks):
    // pokes still queued must not write after the terminated text, and linked
    // programs must receive it even if the program ends there.
    link()->retire();
    SaveCalendarSettings(FormGeometry::frame(this).topLeft());
    CloseHelp();
    // A new start may be waiting for the name; it need not wait for this exit too.
    SingleInstance::release();
    QCoreApplication::processEvents();
    emit ended();
}

void FormCalendar::closeEvent(QCloseEvent *e)
{
    Terminate();
    QWidget::closeEvent(e);
}
