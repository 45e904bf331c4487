#include "calendar/formcalendar.h"

#include "calendar/holidaysbus.h"

#include "calendar/accessibility/calendaraccessible.h"
#include "calendar/commands/calendarcommands.h"
#include "calendar/calendarholidays.h"
#include "calendar/controls/calendarlayout.h"
#include "calendar/calendarlink.h"
#include "calendar/commands/calendarmenu.h"
#include "calendar/commands/calendarpointer.h"
#include "calendar/calendarsettings.h"
#include "calendar/accessibility/daytexts.h"
#include "calendar/month/monthgrid.h"
#include "calendar/scheduledoor.h"
#include "calendar/schedulehandover.h"
#include "platform/link/linknames.h"
#include "platform/link/singleinstance.h"
#include "schedule/scheduleentry.h"
#include "calendar/month/weekrules.h"
#include "dialogs/message3dstate.h"
#include "help/helpcalls.h"
#include "platform/datetime/clock.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linksource.h"
#include "platform/screen/beep.h"
#include "platform/screen/fontwarmup.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/screen/twips.h"
#include "platform/screen/virtualkeys.h"
#include "platform/widgets3d/vbcolor.h"
#include "state/programstate.h"
#include "support/frames.h"
#include "support/messageask.h"
#include "support/utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int DesignLeft = 3150;
constexpr int DesignTop = 1590;

// A child widget shows its Window colour only when it fills its own background, so the two
// settings go together.
void setBack(QWidget *widget, quint32 color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, VbColor::toColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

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

FormCalendar::FormCalendar(QWidget *parent, Role role)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_role(role)
{
    // The captions are measured below; the fonts loaded early must be there first.
    FontWarmUp::finish();
    setObjectName(QStringLiteral("FormCalendar"));
    InstallCalendarAccessibility();
    setWindowTitle(QStringLiteral("Orvan Calendar"));
    // The window itself takes every key; no control in it takes the focus.
    setFocusPolicy(Qt::StrongFocus);

    // The link is served from the moment the window exists.
    m_link = new CalendarLink(windowTitle(), m_role == Role::Calendar, this);
    connect(m_link, &CalendarLink::moveRequested, this, &FormCalendar::MoveBy);
    connect(m_link, &CalendarLink::activateRequested, this, &FormCalendar::activateFromLink);
    connect(m_link, &CalendarLink::closeRequested, this, &QWidget::close);

    m_timerForClose = new QTimer(this);
    m_timerForClose->setObjectName(QStringLiteral("TimerForClose"));
    m_timerForClose->setSingleShot(true);
    // A coarse timer may fire early; linked programs are told the delay is 350 ms.
    m_timerForClose->setTimerType(Qt::PreciseTimer);
    connect(m_timerForClose, &QTimer::timeout, this, &FormCalendar::Terminate);

    MousePointer::set(MousePointer::Hourglass);
    setBack(this, VbColor::LightGrey);
    m_holidays = new CalendarHolidays(Globals.DatabasePath + QStringLiteral("holidays.mdb"), this);
    connect(m_holidays, &CalendarHolidays::marksChanged, this, [this] {
        if (Globals.ShowHolidays)
            MarkHolidays();
    });
    m_dayTexts = std::make_unique<DayTexts>(*m_holidays);
    if (m_role == Role::Calendar && m_link->source()->isPublished())
        (new HolidaysBus(Globals.DatabasePath + QStringLiteral("holidays.mdb"), m_holidays->serverThread(), this))
            ->publish();
    m_door = new ScheduleDoor(this);
    m_handOver = std::make_unique<ScheduleHandOver>(*m_holidays, m_door, [this] { HideFor(HiddenFor::Schedule); });
    m_widgets = std::make_unique<CalendarWidgets>(this);
    // A native window knows its frame, so the outer size can be set exactly.
    create();
    SizeAndPlaceWindow();
    ApplyFont(this, Globals.ScreenFontName, 0);
    Message3DState.MessageFontName = Globals.ScreenFontName;
    m_commands = new CalendarCommands(this);
    m_commands->menu()->BuildMenuCaptions();
    m_widgets->LayoutHeader();
    m_widgets->BuildGrid();
    m_widgets->ShowHeadings(m_firstDay);
    m_pointer = new CalendarPointer(this, m_commands);
    // A linked program may already be poking the date item.
    QCoreApplication::processEvents();
    // The toggle turns the unchecked menu item on and the window's flag with it.
    if (Globals.AlwaysOnTop)
        m_commands->ToggleAlwaysOnTop();
    SetHelpContext(this, HelpContext);
    MousePointer::set(MousePointer::Default);
}

FormCalendar::~FormCalendar()
{
    // The controls outlive this destructor (QWidget deletes them later) and
    // still receive events; none of them may reach the mouse handling, which
    // calls back into this window.
    delete m_pointer;
    m_pointer = nullptr;
}

LinkSource *FormCalendar::link() const
{
    return m_link->source();
}

QString FormCalendar::tag() const
{
    return m_link->tag();
}

void FormCalendar::SizeAndPlaceWindow()
{
    CalendarLayout::Design design;
    design.skipImage = CalendarWidgets::skipImageTwips();
    design = CalendarLayout::FitCaption(design, m_widgets->widestCaption());
    m_widgets->setPanelHeight(design.panel.height());
    QSize size = CalendarLayout::WindowSize(design);
    const int margin = 120;
    ReadCalendarSettings(QPoint(DesignLeft, DesignTop));
    m_firstDay = WeekRules::FirstDay(Globals.FirstDayOfWeek, QLocale());
    m_widgets->setWeekColumn(Globals.WeekNumbers);
    // The plain width is applied first because the column pitch is worked out from the window's
    // real inner width. The wider size then counts for both the placement and the final frame.
    if (Globals.WeekNumbers) {
        // One column wider, by the pitch the design's window gives its columns.
        FormGeometry::setFrameSize(this, size.width(), size.height());
        size.rwidth() += CalendarLayout::ColumnPitch(FormGeometry::innerWidth(this));
    }
    const QPoint place = KeepInsideScreen(QPoint(Globals.CalendarLeft, Globals.CalendarTop), size,
                                          QSize(Twips::screenWidth(), Twips::screenHeight()), margin);
    FormGeometry::setFrameSize(this, size.width(), size.height());
    FormGeometry::move(this, place.x(), place.y());
    // The place that was really used is written back, so the globals hold the corrected position
    // and not one outside the screen.
    Globals.CalendarLeft = place.x();
    Globals.CalendarTop = place.y();
    update();
}

void FormCalendar::ShowMonth()
{
    // Without a current date both values are 0, which matches no real month, so the whole grid is
    // built.
    const int oldMonth = Globals.CurrentDate ? Globals.CurrentDate->month() : 0;
    const int oldYear = Globals.CurrentDate ? Globals.CurrentDate->year() : 0;
    const int month = m_pendingDate.month();
    const int year = m_pendingDate.year();

    Globals.CurrentDate = m_pendingDate;
    // Publishing comes before the early return: a step from the 4th to the 5th leaves the grid
    // alone but must still reach the caption and the link.
    PublishDate();
    if (month == oldMonth && year == oldYear)
        return;

    m_firstBox = MonthGrid::FirstBoxOf(year, month, m_firstDay);
    m_daysInMonth = MonthGrid::DaysIn(year, month);
    m_widgets->ShowCaptions(DateText::monthName(*Globals.CurrentDate), DateText::year(*Globals.CurrentDate));
    // While the holidays are held back the month is drawn without marks; ReleaseHolidays adds them
    // later through MarkHolidays.
    if (Globals.ShowHolidays && !m_holidaysHeld)
        m_marks = m_holidays->marksOf(*Globals.CurrentDate);
    else
        m_marks.reset();
    // m_selectedBox may still belong to the previous month here; goTo and RefreshOnActivate
    // correct it with SelectBox afterwards.
    drawCells();
}

void FormCalendar::drawCells()
{
    if (!Globals.CurrentDate)
        return;
    // The cells are built anew from the marks, the highlight and the week start, so a change to
    // any of these needs only this call to show.
    m_cells = CellsOfMonth(Globals.CurrentDate->year(), Globals.CurrentDate->month(), m_marks ? &*m_marks : nullptr,
                           m_selectedBox, m_firstDay);
    m_widgets->draw(m_cells);
    showWeekNumbers();
}

void FormCalendar::showWeekNumbers()
{
    if (!m_widgets->hasWeekColumn() || !Globals.CurrentDate)
        return;
    const WeekRule rule = WeekRules::NumberRule(Globals.FirstDayOfWeek, QLocale());
    const QDate first(Globals.CurrentDate->year(), Globals.CurrentDate->month(), 1);
    // Rows count from 1, so element 0 stays unused; a row without a day keeps the number 0.
    std::array<int, 7> numbers{};
    for (int row = 1; row <= 6; ++row) {
        const int firstCell = (row - 1) * 7 + 1;
        // The days are one run of cells: a row holds one when its first or last cell does.
        const bool holdsADay = MonthGrid::DayInCell(firstCell, m_firstBox, m_daysInMonth) > 0
            || MonthGrid::DayInCell(firstCell + 6, m_firstBox, m_daysInMonth) > 0;
        // The date handed over is that of the row's first cell, even when it lies in the month
        // before. With m_firstBox 4, row 1 gives 1 - 4 = -3, three days before the 1st, and row 2
        // gives 8 - 4 = 4, the 5th.
        if (holdsADay)
            numbers[size_t(row)] = WeekRules::RowWeekNumber(first.addDays(firstCell - m_firstBox), rule);
    }
    m_widgets->ShowWeekNumbers(numbers);
}

void FormCalendar::ApplyWeekNumbers()
{
    if (m_widgets->hasWeekColumn() == Globals.WeekNumbers)
        return;
    const QRect frame = FormGeometry::frame(this);
    const int inner = FormGeometry::innerWidth(this);
    // The narrow window's pitch: (narrow - 40) / 7, and the wide one's (wide - 40) / 8.
    const int pitch = Globals.WeekNumbers ? CalendarLayout::ColumnPitch(inner) : (inner - 40) / 8;
    m_widgets->setWeekColumn(Globals.WeekNumbers);
    FormGeometry::setFrameSize(this, frame.width() + (Globals.WeekNumbers ? pitch : -pitch), frame.height());
    m_widgets->LayoutHeader();
    m_widgets->PlaceGrid();
    showWeekNumbers();
}

void FormCalendar::ApplyWeekStart()
{
    m_firstDay = WeekRules::FirstDay(Globals.FirstDayOfWeek, QLocale());
    m_widgets->ShowHeadings(m_firstDay);
    if (!Globals.CurrentDate)
        return;
    // The same day lands in another cell when the week starts elsewhere, so both boxes are worked
    // out again before drawing. The number of days stays, as the month does not change.
    m_firstBox = MonthGrid::FirstBoxOf(Globals.CurrentDate->year(), Globals.CurrentDate->month(), m_firstDay);
    m_selectedBox = MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_firstBox);
    drawCells();
    AnnounceSelectedDay(this);
}

void FormCalendar::SelectBox(int index)
{
    // m_selectedBox is 0 until a first day is chosen, so the old box needs the range check as much
    // as the new one. An index out of range just removes the highlight.
    auto valid = [](int box) { return box >= 1 && box <= MonthGrid::CellCount; };
    // The old flag is cleared before the new one is set; the other way round, choosing the same
    // box again would lose the highlight.
    if (valid(m_selectedBox))
        m_cells.cell(m_selectedBox).selected = false;
    if (valid(index))
        m_cells.cell(index).selected = true;
    m_selectedBox = index;
    if (Globals.CurrentDate)
        m_widgets->draw(m_cells);
    AnnounceSelectedDay(this);
}

std::optional<QDate> FormCalendar::dateOfBox(int index) const
{
    if (!Globals.CurrentDate || index < 1 || index > MonthGrid::CellCount)
        return std::nullopt;
    // With m_firstBox 4 and a month of 30 days, box 4 is the 1st and box 33 the 30th; boxes
    // outside that run have no date.
    const int day = MonthGrid::DayInCell(index, m_firstBox, m_daysInMonth);
    if (day < 1)
        return std::nullopt;
    return QDate(Globals.CurrentDate->year(), Globals.CurrentDate->month(), day);
}

void FormCalendar::goTo(const std::optional<QDate> &next)
{
    // An empty value means the step was refused; nothing is published and the highlight stays.
    if (!next)
        return;
    m_pendingDate = *next;
    ShowMonth();
    // This must follow ShowMonth, which sets m_firstBox for the new month; the old value would
    // highlight the wrong cell.
    SelectBox(MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_firstBox));
}

// Applies one of the DateStep rules to the current date; before the first date is shown there is
// nothing to step from.
void FormCalendar::step(std::optional<QDate> (*rule)(const QDate &))
{
    if (Globals.CurrentDate)
        goTo(rule(*Globals.CurrentDate));
}

void FormCalendar::MoveBy(qint64 days)
{
    // A move by 0 days ends here, so the unchanged date is not published again.
    if (days != 0 && Globals.CurrentDate)
        goTo(DateStep::MoveBy(*Globals.CurrentDate, days));
}

void FormCalendar::NextMonth()
{
    step(DateStep::NextMonth);
}
void FormCalendar::PreviousMonth()
{
    step(DateStep::PreviousMonth);
}
void FormCalendar::NextYear()
{
    step(DateStep::NextYear);
}
void FormCalendar::PreviousYear()
{
    step(DateStep::PreviousYear);
}
void FormCalendar::FirstDayOfYear()
{
    step(DateStep::FirstDayOfYear);
}
void FormCalendar::LastDayOfYear()
{
    step(DateStep::LastDayOfYear);
}

void FormCalendar::PublishDate()
{
    if (!Globals.CurrentDate)
        return;
    setWindowTitle(m_pickerTitle.isEmpty() ? DateText::shortDate(*Globals.CurrentDate) : m_pickerTitle);
    m_link->PublishDate(*Globals.CurrentDate);
}

void FormCalendar::SetStatus(const QString &text)
{
    m_link->SetStatus(text);
}

void FormCalendar::InitialDate()
{
    const auto linked = m_link->DateFromLink();
    m_pendingDate = linked ? *linked : Clock::today();
    // Clearing the date makes ShowMonth see a new month, so captions, marks and cells are rebuilt
    // even if the month is the one already shown.
    Globals.CurrentDate.reset();
    ShowMonth();
}

void FormCalendar::RefreshOnActivate()
{
    InitialDate();
    // InitialDate has to come first: a changed list redraws the marks through MarkHolidays, which
    // does nothing without a current date.
    LoadRecurringHolidays();
    SelectBox(MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_firstBox));
}

bool FormCalendar::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        // An activation that arrives before the turn posted by showEvent does the refresh itself;
        // clearing this flag keeps that turn from repeating it.
        m_shownAgain = false;
        // The activation that follows a first display made without it is that display.
        if (m_activationDone)
            m_activationDone = false;
        else
            RefreshOnActivate();
    } else if (e->type() == QEvent::Hide) {
        m_activationDone = false;
        m_shownAgain = true;
    }
    return QWidget::event(e);
}

void FormCalendar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_shownOnce) {
        // Only the first display holds the holidays back; later ones read them straight away.
        m_shownOnce = true;
        m_holidaysHeld = true;
    }
    QTimer::singleShot(0, this, [this] {
        // The first display, and every return after the window was hidden, is
        // an activation, whether or not the platform reports one; one that
        // follows later is then the same activation, not a second one.
        if (!Globals.CurrentDate || m_shownAgain) {
            m_shownAgain = false;
            RefreshOnActivate();
            // If the window is not active yet, the next WindowActivate belongs to this display,
            // and event() skips its refresh once.
            m_activationDone = !isActiveWindow();
        }
    });
}

void FormCalendar::keyPressEvent(QKeyEvent *e)
{
    // The base class is not called, so a key without a command also counts as handled and does not
    // travel on to a parent.
    m_commands->CommandKey(VirtualKeyFromQt(e->key(), e->modifiers()), ShiftStateFromQt(e->modifiers()));
}

void FormCalendar::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // After the window's own focus news, which names the window and not the day.
    QTimer::singleShot(0, this, [this] { AnnounceFocusedDay(this); });
}

void FormCalendar::wheelEvent(QWheelEvent *e)
{
    m_pointer->wheel(e);
}

void FormCalendar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    Draw3DBorders(painter, this, event->region());
    // Several paints may come before the posted turn runs; the second flag makes sure that only
    // one release is posted.
    if (m_holidaysHeld && !m_releasePosted) {
        m_releasePosted = true;
        QTimer::singleShot(0, this, &FormCalendar::ReleaseHolidays);
    }
}

void FormCalendar::MarkHolidays()
{
    if (!Globals.CurrentDate || m_holidaysHeld)
        return;
    m_marks = m_holidays->marksOf(*Globals.CurrentDate);
    drawCells();
}

void FormCalendar::ClearHolidayMarks()
{
    m_marks.reset();
    drawCells();
}

void FormCalendar::LoadRecurringHolidays()
{
    if (m_holidaysHeld) {
        // Read by ReleaseHolidays; the hand-over mark is reset as a read would.
        Globals.HolidayToShow = -1;
        return;
    }
    // A new list changes the marks of the month shown.
    if (m_holidays->LoadRecurringHolidays() && Globals.ShowHolidays)
        MarkHolidays();
}

void FormCalendar::ReleaseHolidays()
{
    if (!m_holidaysHeld)
        return;
    m_holidaysHeld = false;
    LoadRecurringHolidays();
    if (Globals.ShowHolidays)
        MarkHolidays();
}

const RecurringList &FormCalendar::recurringHolidays() const
{
    return m_holidays->recurring();
}

QVector<DayHoliday> FormCalendar::holidaysOn(const QDate &date)
{
    return m_dayTexts->holidaysOn(date);
}

QString FormCalendar::toolTipOfBox(int index)
{
    const std::optional<QDate> date = dateOfBox(index);
    return date ? m_dayTexts->toolTipOf(*date) : QString();
}

QByteArray FormCalendar::holidayMarkBytes() const
{
    QByteArray bytes;
    if (!m_marks)
        return bytes;
    for (const DayCell &cell : m_cells.cells)
        bytes += char('0' + int(cell.mark));
    return bytes;
}

void FormCalendar::OpenHolidaySchedule()
{
    m_handOver->open();
}

void FormCalendar::OpenScheduleForDay()
{
    Globals.AddHolidayMode = false;
    if (!Globals.CurrentDate)
        return;
    ReleaseHolidays();
    m_handOver->openForDay(*Globals.CurrentDate, Globals.ShowHolidays);
}

// How the window ends, and the picker role that changes it: a picker serves no
// link, keeps its own caption and hands its day to whoever started it.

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
    if (!m_pickCheck) {
        emit picked(*Globals.CurrentDate);
        return true;
    }
    // One question a day: Enter again on the day asked waits for its answer.
    const QDate day = *Globals.CurrentDate;
    if (m_pickChecking == day)
        return true;
    m_pickChecking = day;
    m_pickCheck(day, [self = QPointer<FormCalendar>(this), day](const std::optional<QString> &why) {
        // A day the user has left since is neither taken nor refused.
        if (!self || self->m_pickChecking != day)
            return;
        self->m_pickChecking.reset();
        if (self->m_terminated || Globals.CurrentDate != day)
            return;
        if (why) {
            Beep();
            MessageAsk::Tell(*why, MessageStyle::MB_ICONINFORMATION | MessageStyle::MB_OK, self->windowTitle());
            return;
        }
        emit self->picked(day);
    });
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
