#include "calendar/formcalendar.h"

#include "platform/screen/beep.h"
#include "calendar/calendaraccessible.h"
#include "calendar/calendarcommands.h"
#include "calendar/calendarlayout.h"
#include "calendar/calendarmenu.h"
#include "calendar/calendarpointer.h"
#include "calendar/calendarsettings.h"
#include "calendar/celllook.h"
#include "platform/datetime/clock.h"
#include "platform/datetime/datetext.h"
#include "calendar/daybox.h"
#include "dialogs/message3dstate.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset.h"
#include "schedule/scheduleentry.h"
#include "support/messageask.h"
#include "platform/screen/formgeometry.h"
#include "support/frames.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "platform/link/singleinstance.h"
#include "dialogs/message3dstate.h"
#include "calendar/monthgrid.h"
#include "platform/screen/pointer.h"
#include "state/programstate.h"
#include "calendar/skipimage.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/screen/twips.h"
#include "help/helpcalls.h"
#include "support/utilities.h"
#include "platform/widgets3d/vbcolor.h"
#include "platform/screen/virtualkeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace {

const QString FirstTime = QStringLiteral("FirstTime");
const QString WeekdayHeadings = QStringLiteral("SuMoTuWeThFrSa");
constexpr int DesignLeft = 3150;
constexpr int DesignTop = 1590;

void setBack(QWidget *widget, quint32 color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, VbColor::toColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// The design's grid face is the bitmap MS Sans Serif at 8.25 points, which no
// free font matches; Liberation Sans Narrow (Arial Narrow's metrics) keeps
// "Mo", "We" and two-digit days inside their cells at 96 DPI as it did.
const QString GridFontName = QStringLiteral("Liberation Sans Narrow");

QFont designFont()
{
    QFont font(GridFontName);
    font.setPointSizeF(8.25);
    return font;
}

// Setting an unchanged text or caption would still repaint the control.
void setTextOf(DayBox *cell, const QString &text)
{
    if (cell->text() != text)
        cell->setText(text);
}

void setCaptionOf(SSPanel *panel, const QString &caption)
{
    if (panel->caption() != caption)
        panel->setCaption(caption);
}

CalendarLayout::Design designSizes()
{
    CalendarLayout::Design design;
    design.skipImage = QSize(Twips::fromPixelsX(SkipImage::PictureWidth), Twips::fromPixelsY(SkipImage::PictureHeight));
    return design;
}

} // namespace

FormCalendar::FormCalendar(QWidget *parent, Role role)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_role(role)
    , m_tag(FirstTime)
{
    setObjectName(QStringLiteral("FormCalendar"));
    InstallCalendarAccessibility();
    setWindowTitle(QStringLiteral("Orvan Calendar"));
    // The window itself takes every key; no control in it takes the focus.
    setFocusPolicy(Qt::StrongFocus);

    // The link is served from the moment the window exists.
    m_link = new LinkSource(this);
    m_link->setObjectName(QStringLiteral("TextLinkCalendar"));
    connect(m_link, &LinkSource::dateItemChanged, this, &FormCalendar::onDateItemChanged);
    connect(m_link, &LinkSource::activateRequested, this, &FormCalendar::activateFromLink);
    // Queued, so that the caller gets its answer before the program ends.
    connect(m_link, &LinkSource::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
    m_link->setCaption(windowTitle());
    if (m_role == Role::Calendar)
        m_link->publish();

    m_timerForClose = new QTimer(this);
    m_timerForClose->setObjectName(QStringLiteral("TimerForClose"));
    m_timerForClose->setSingleShot(true);
    // A coarse timer may fire early; linked programs are told the delay is 350 ms.
    m_timerForClose->setTimerType(Qt::PreciseTimer);
    connect(m_timerForClose, &QTimer::timeout, this, &FormCalendar::Terminate);

    MousePointer::set(MousePointer::Hourglass);
    setBack(this, VbColor::LightGrey);
    m_dataHolidays = new RecordSet(this);
    m_dataHolidays->setObjectName(QStringLiteral("DataHolidays"));
    m_dataHolidays->setDatabaseName(Globals.DatabasePath + QStringLiteral("holidays.mdb"));
    m_dayHolidays = new RecordSet(this);
    m_dayHolidays->setDatabaseName(m_dataHolidays->databaseName());
    createControls();
    // A native window knows its frame, so the outer size can be set exactly.
    create();
    SizeAndPlaceWindow();
    ApplyFont(this, Globals.ScreenFontName, 0);
    Message3DState.MessageFontName = Globals.ScreenFontName;
    m_commands = new CalendarCommands(this);
    m_commands->menu()->BuildMenuCaptions();
    LayoutHeader();
    BuildGrid();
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

void FormCalendar::createControls()
{
    m_panelMonth = new SSPanel(this);
    m_panelMonth->setObjectName(QStringLiteral("Panel3DMonth"));
    m_panelYear = new SSPanel(this);
    m_panelYear->setObjectName(QStringLiteral("Panel3DYear"));
    for (SSPanel *panel : {m_panelMonth, m_panelYear}) {
        // A fixed back needs a fixed text colour: a desktop palette's text may be light.
        panel->setBackColor(VbColor::toColor(VbColor::LightGrey));
        panel->setForeColor(VbColor::toColor(VbColor::Black));
        panel->setFont3D(0);
        panel->resize(Twips::toPixelsX(1815), Twips::toPixelsY(250));
    }

    m_skipBackMonth = new SkipImage(SkipImage::Back, m_panelMonth);
    m_skipBackMonth->setObjectName(QStringLiteral("ImageSkipBackMonth"));
    m_skipForwardMonth = new SkipImage(SkipImage::Forward, m_panelMonth);
    m_skipForwardMonth->setObjectName(QStringLiteral("ImageSkipForwardMonth"));
    m_skipBackYear = new SkipImage(SkipImage::Back, m_panelYear);
    m_skipBackYear->setObjectName(QStringLiteral("ImageSkipBackYear"));
    m_skipForwardYear = new SkipImage(SkipImage::Forward, m_panelYear);
    m_skipForwardYear->setObjectName(QStringLiteral("ImageSkipForwardYear"));
    m_skipBackMonth->setAccessibleName(QStringLiteral("Previous month"));
    m_skipForwardMonth->setAccessibleName(QStringLiteral("Next month"));
    m_skipBackYear->setAccessibleName(QStringLiteral("Previous year"));
    m_skipForwardYear->setAccessibleName(QStringLiteral("Next year"));
    for (SkipImage *image : {m_skipBackMonth, m_skipForwardMonth, m_skipBackYear, m_skipForwardYear})
        image->setFixedSize(SkipImage::PictureWidth, SkipImage::PictureHeight);

    m_dayNameTemplate = new DayBox(0, this);
    m_dayNameTemplate->setObjectName(QStringLiteral("LabelDayName_0"));
    m_dayBoxTemplate = new DayBox(0, this);
    m_dayBoxTemplate->setObjectName(QStringLiteral("LabelDayBox_0"));
    for (DayBox *templ : {m_dayNameTemplate, m_dayBoxTemplate}) {
        templ->hide();
        templ->resize(Twips::toPixelsX(220), Twips::toPixelsY(200));
        templ->setAlignment(Qt::AlignCenter);
        templ->setFont(designFont());
        templ->setAutoFillBackground(true);
    }
    ApplyLook(m_dayBoxTemplate, CellLooks::normal());
    ApplyLook(m_dayNameTemplate, {VbColor::ActiveTitleBar, VbColor::TitleBarText, false, QString()});

    m_dotButton = new SSPanel(this);
    m_dotButton->setObjectName(QStringLiteral("Panel3DDotBtn"));
    m_dotButton->setAccessibleName(QStringLiteral("Menu"));
    m_dotButton->setCaption(QStringLiteral("..."));
    m_dotButton->setBackColor(VbColor::toColor(VbColor::ActiveTitleBar));
    m_dotButton->setForeColor(VbColor::toColor(VbColor::TitleBarText));
    m_dotButton->setFont(designFont());
}

void FormCalendar::SizeAndPlaceWindow()
{
    const QSize size = CalendarLayout::WindowSize(designSizes());
    const int margin = 120;
    ReadCalendarSettings(QPoint(DesignLeft, DesignTop));
    const QPoint place = KeepInsideScreen(QPoint(Globals.CalendarLeft, Globals.CalendarTop), size,
                                          QSize(Twips::screenWidth(), Twips::screenHeight()), margin);
    FormGeometry::setFrameSize(this, size.width(), size.height());
    FormGeometry::move(this, place.x(), place.y());
    Globals.CalendarLeft = place.x();
    Globals.CalendarTop = place.y();
    update();
}

void FormCalendar::LayoutHeader()
{
    const auto header = CalendarLayout::LayoutHeader(FormGeometry::innerWidth(this),
                                                     FormGeometry::control(m_panelMonth).height(),
                                                     designSizes().skipImage);
    FormGeometry::setControl(m_panelMonth, header.month);
    FormGeometry::setControl(m_panelYear, header.year);
    m_skipBackMonth->move(Twips::toPixelsX(header.backImage.x()), Twips::toPixelsY(header.backImage.y()));
    m_skipForwardMonth->move(Twips::toPixelsX(header.forwardImage.x()), Twips::toPixelsY(header.forwardImage.y()));
    m_skipBackYear->move(m_skipBackMonth->pos());
    m_skipForwardYear->move(m_skipForwardMonth->pos());
}

DayBox *FormCalendar::copyOfTemplate(DayBox *templ, int index)
{
    auto *cell = new DayBox(index, this);
    cell->setGeometry(templ->geometry());
    cell->setAlignment(templ->alignment());
    cell->setFont(templ->font());
    cell->setPalette(templ->palette());
    cell->setAutoFillBackground(true);
    SetTag(cell, TagOf(templ));
    cell->hide();
    return cell;
}

void FormCalendar::BuildGrid()
{
    const auto header =
        CalendarLayout::Header{FormGeometry::control(m_panelMonth), FormGeometry::control(m_panelYear), {}, {}};
    const auto grid = CalendarLayout::BuildGrid(header);
    for (DayBox *templ : {m_dayNameTemplate, m_dayBoxTemplate}) {
        SetTag(templ, FrameStyle::RaisedDkGray);
        FormGeometry::setControl(templ, QRect(FormGeometry::control(templ).topLeft(), grid.cell));
    }

    m_dayNames = {m_dayNameTemplate};
    for (int i = 1; i <= 7; ++i) {
        DayBox *heading = copyOfTemplate(m_dayNameTemplate, i);
        heading->setObjectName(QStringLiteral("LabelDayName_%1").arg(i));
        FormGeometry::setControl(heading, grid.dayName[i]);
        heading->setText(WeekdayHeadings.mid(2 * i - 2, 2));
        heading->setAccessibleName(QLocale().standaloneDayName(i == 1 ? 7 : i - 1));
        heading->show();
        m_dayNames.append(heading);
    }

    m_dayBoxes = {m_dayBoxTemplate};
    for (int i = 1; i <= MonthGrid::CellCount; ++i) {
        DayBox *cell = copyOfTemplate(m_dayBoxTemplate, i);
        cell->setObjectName(QStringLiteral("LabelDayBox_%1").arg(i));
        FormGeometry::setControl(cell, grid.dayBox[i]);
        m_dayBoxes.append(cell);
    }
    SetTag(m_dayNameTemplate, QString());
    SetTag(m_dayBoxTemplate, QString());
    // The dot button lies above the cell it covers.
    m_dotButton->raise();
}

void FormCalendar::PlaceDotButton()
{
    DayBox *cell = m_dayBoxes.value(MonthGrid::DotCell);
    if (!cell->isHidden()) {
        cell->hide();
        UpdateFrameOf(cell);
    }
    FormGeometry::setControl(m_dotButton, CalendarLayout::DotButton(FormGeometry::control(cell)));
    m_dotButton->show();
}

void FormCalendar::ShowMonth()
{
    const int oldMonth = Globals.CurrentDate ? Globals.CurrentDate->month() : 0;
    const int oldYear = Globals.CurrentDate ? Globals.CurrentDate->year() : 0;
    const int month = m_pendingDate.month();
    const int year = m_pendingDate.year();

    Globals.CurrentDate = m_pendingDate;
    PublishDate();
    if (month == oldMonth && year == oldYear)
        return;

    m_firstBox = MonthGrid::FirstBoxOf(year, month);
    const int lastDay = MonthGrid::DaysIn(year, month);
    setCaptionOf(m_panelMonth, DateText::monthName(*Globals.CurrentDate));
    setCaptionOf(m_panelYear, DateText::year(*Globals.CurrentDate));
    // A cell whose text and state are already right is left alone; a changed cell
    // repaints itself, and its frame through its tag.
    for (int i = 1; i <= MonthGrid::CellCount; ++i) {
        DayBox *cell = m_dayBoxes[i];
        const int day = MonthGrid::DayInCell(i, m_firstBox, lastDay);
        if (day > 0) {
            setTextOf(cell, QString::number(day));
            SetTag(cell, FrameStyle::RaisedDkGray);
            if (!cell->isEnabled())
                cell->setEnabled(true);
            if (cell->isHidden()) {
                cell->show();
                UpdateFrameOf(cell);
            }
        } else if (i != MonthGrid::DotCell) {
            setTextOf(cell, QString());
            if (cell->isEnabled())
                cell->setEnabled(false);
        }
    }
    m_daysInMonth = lastDay;
    PlaceDotButton();
}

void FormCalendar::SelectBox(int index)
{
    // Frames follow the tags: ApplyLook repaints only the frames it changes.
    // With Show Holidays on, the cell left goes straight to its holiday look.
    m_selecting = index;
    if (Globals.ShowHolidays) {
        m_leaving = m_selectedBox;
        MarkHolidays();
        m_leaving = 0;
    } else if (DayBox *previous = m_dayBoxes.value(m_selectedBox); previous && m_selectedBox > 0) {
        ApplyLook(previous, CellLooks::normal());
    }
    m_selecting = 0;
    if (DayBox *cell = m_dayBoxes.value(index))
        ApplyLook(cell, CellLooks::selected());
    m_selectedBox = index;
    AnnounceSelectedDay(this);
}

std::optional<QDate> FormCalendar::dateOfBox(int index) const
{
    if (!Globals.CurrentDate || index < 1 || index > MonthGrid::CellCount)
        return std::nullopt;
    const int day = MonthGrid::DayInCell(index, m_firstBox, m_daysInMonth);
    if (day < 1)
        return std::nullopt;
    return QDate(Globals.CurrentDate->year(), Globals.CurrentDate->month(), day);
}

QVector<DayHoliday> FormCalendar::holidaysOn(const QDate &date) const
{
    if (!Globals.ShowHolidays || m_holidaysUnavailable || !m_dayHolidays)
        return {};
    const auto query = HolidayQueries::DayHolidaysQuery(date, m_dayHolidays->engine());
    m_dayHolidays->setRecordSource(query.text, query.values);
    if (!m_dayHolidays->refresh())
        return {};
    QVector<DayHoliday> holidays;
    for (int row = 0; row < m_dayHolidays->recordCount(); ++row) {
        const Holiday h = m_dayHolidays->holidayAt(row);
        if (h.Date && HolidayQueries::FallsOn(*h.Date, h.Recurring, date))
            holidays.append({h.Description, h.DayOff});
    }
    return holidays;
}

QString FormCalendar::toolTipOfBox(int index) const
{
    const std::optional<QDate> date = dateOfBox(index);
    return date ? DayToolTip(*date, holidaysOn(*date)) : QString();
}

QByteArray FormCalendar::holidayMarkBytes() const
{
    QByteArray bytes;
    if (!Globals.ShowHolidays)
        return bytes;
    for (const Mark m : m_wantedMarks)
        bytes += char('0' + int(m));
    return bytes;
}

void FormCalendar::MarkHolidays()
{
    m_wantedMarks.fill(Mark::None, MonthGrid::CellCount + 1);
    MarkDatedHolidays();
    MarkRecurringHolidays();
    const QColor holidayBack = VbColor::toColor(VbColor::ActiveTitleBar);
    const QColor holidayFore = VbColor::toColor(VbColor::TitleBarText);
    const CellLook plain{VbColor::LightGrey, VbColor::Black, false, QString()};
    const CellLook dated = CellLooks::datedHoliday();
    const CellLook recurring = CellLooks::recurringHoliday();
    for (int i = 1; i < MonthGrid::CellCount; ++i) {
        if (i == m_selecting)
            continue;
        DayBox *cell = m_dayBoxes[i];
        const Mark wanted = m_wantedMarks[i];
        if (i == m_leaving) {
            // The highlight leaves this cell: its frame is raised again as well.
            CellLook look = wanted == Mark::None ? CellLooks::normal() : wanted == Mark::Dated ? dated : recurring;
            look.tag = CellLooks::normal().tag;
            ApplyLook(cell, look);
            continue;
        }
        const QPalette &pal = cell->palette();
        const bool marked = pal.color(QPalette::Active, QPalette::WindowText) == holidayFore
            && pal.color(QPalette::Active, QPalette::Window) == holidayBack;
        switch (wanted) {
        case Mark::None:
            if (marked)
                ApplyLook(cell, plain);
            break;
        case Mark::Dated:
            if (!marked || cell->font().bold())
                ApplyLook(cell, dated);
            break;
        case Mark::Recurring:
            if (!marked || !cell->font().bold())
                ApplyLook(cell, recurring);
            break;
        }
    }
}

void FormCalendar::MarkDatedHolidays()
{
    if (m_holidaysUnavailable || !Globals.CurrentDate)
        return;
    MousePointer::set(MousePointer::Hourglass);
    const QDate shown = *Globals.CurrentDate;
    const QString query = HolidayQueries::MonthHolidaySql(shown, m_dataHolidays->engine());
    if (query != m_lastMonthQuery) {
        // A step to another month shows what other programs have changed, the recurring ones too.
        if (m_dataHolidays->changedElsewhere()) {
            m_recurringStale = true;
            ReadRecurringList();
            if (m_holidaysUnavailable) {
                MousePointer::set(MousePointer::Default);
                return;
            }
        }
        const auto bound = HolidayQueries::MonthHolidayQuery(shown, m_dataHolidays->engine());
        m_dataHolidays->setRecordSource(bound.text, bound.values);
        if (const DatabaseStatus status = m_dataHolidays->refresh(); !status) {
            holidaysUnavailable(status);
            MousePointer::set(MousePointer::Default);
            return;
        }
        m_lastMonthQuery = query;
    } else if (m_dataHolidays->recordCount() > 0) {
        m_dataHolidays->moveFirst();
    }
    for (int row = 0; row < m_dataHolidays->recordCount(); ++row) {
        const QVariant value = m_dataHolidays->fieldAt(row, HolidayFields::Date);
        // A holiday without a date has no cell.
        if (value.isNull())
            continue;
        const QDate date = value.toDate();
        if (date.year() != shown.year() || date.month() != shown.month())
            continue;
        const int cell = date.day() + m_firstBox - 1;
        if (cell > 0 && cell < MonthGrid::CellCount)
            m_wantedMarks[cell] = Mark::Dated;
    }
    MousePointer::set(MousePointer::Default);
}

void FormCalendar::MarkRecurringHolidays()
{
    if (!Globals.CurrentDate)
        return;
    const auto range = m_recurring.rangeOfMonth(Globals.CurrentDate->month());
    if (!range)
        return;
    // 29 February has no place in the reference year; it is marked on 1 March.
    for (int i = range->first; i <= range->second; ++i) {
        const int cell = m_recurring.RecurringDates[size_t(i)].day() + m_firstBox - 1;
        if (cell > 0 && cell < MonthGrid::CellCount)
            m_wantedMarks[cell] = Mark::Recurring;
    }
}

void FormCalendar::ClearHolidayMarks()
{
    const CellLook plain{VbColor::LightGrey, VbColor::Black, false, QString()};
    for (int i = 1; i < MonthGrid::CellCount; ++i) {
        if (HasHolidayColours(m_dayBoxes[i]))
            ApplyLook(m_dayBoxes[i], plain);
    }
}

void FormCalendar::LoadRecurringHolidays()
{
    Globals.HolidayToShow = -1;
    // Another program may have changed holidays since the last activation.
    if (!m_holidaysUnavailable && m_dataHolidays->changedElsewhere()) {
        m_recurringStale = true;
        m_lastMonthQuery.clear();
    }
    ReadRecurringList();
}

void FormCalendar::ReadRecurringList()
{
    if (!Globals.HolidaysChanged && !m_recurringStale)
        return;
    if (m_holidaysUnavailable)
        return;
    // The record source changes: the month must be queried again.
    m_lastMonthQuery.clear();
    m_dataHolidays->setRecordSource(HolidayQueries::RecurringHolidaySql(m_dataHolidays->engine()));
    if (const DatabaseStatus status = m_dataHolidays->refresh(); !status) {
        holidaysUnavailable(status);
        return;
    }
    std::vector<RecurringRow> rows;
    rows.reserve(size_t(m_dataHolidays->recordCount()));
    for (int row = 0; row < m_dataHolidays->recordCount(); ++row) {
        const QVariant date = m_dataHolidays->fieldAt(row, HolidayFields::Date);
        if (!date.isNull())
            rows.push_back({date.toDate(), m_dataHolidays->fieldAt(row, HolidayFields::Counter).toLongLong()});
    }
    m_recurring = BuildRecurringList(rows);
    m_recurringStale = false;
}

void FormCalendar::holidaysUnavailable(const DatabaseStatus &status)
{
    m_holidaysUnavailable = true;
    m_recurringStale = true;
    m_recurring = RecurringList();
    m_lastMonthQuery.clear();
    ClearHolidayMarks();
    if (m_databaseReported)
        return;
    m_databaseReported = true;
    const QString text = HolidayDatabaseMessage(m_dataHolidays->databaseName(), status)
        + QStringLiteral("\nThe calendar goes on without holiday marks.");
    // Not from inside the step or activation that found it.
    QTimer::singleShot(0, this, [text] {
        MessageAsk::Tell(text, MessageStyle::MB_OK + MessageStyle::MB_ICONEXCLAMATION, HolidayDatabaseTitle());
    });
}

void FormCalendar::OpenHolidaySchedule()
{
    MousePointer::set(MousePointer::Hourglass);
    // Holidays may change while the schedule is open.
    m_lastMonthQuery.clear();
    QCoreApplication::processEvents();
    Globals.HolidaysChanged = false;
    const bool opened = ScheduleEntry::Show(this);
    if (opened) {
        // The schedule may have put the database right; it is read again on return.
        m_holidaysUnavailable = false;
        if (!Globals.AddHolidayMode)
            hide();
    }
    QCoreApplication::processEvents();
    MousePointer::set(MousePointer::Default);
}

void FormCalendar::OpenScheduleForDay()
{
    Globals.AddHolidayMode = false;
    if (!Globals.CurrentDate)
        return;
    const QDate day = *Globals.CurrentDate;
    // While Show Holidays is on these are the shown month's holidays; otherwise
    // the rows of the last query run.
    if (m_dataHolidays->findFirst({HolidayFields::Date, Criterion::Comparison::Equal, day})) {
        Globals.HolidayToShow = -1;
        MousePointer::set(MousePointer::Hourglass);
        OpenHolidaySchedule();
        return;
    }
    if (const auto counter = m_recurring.counterOf(MonthDayOf(day))) {
        Globals.HolidayToShow = *counter;
        MousePointer::set(MousePointer::Hourglass);
        OpenHolidaySchedule();
        return;
    }
    if (Globals.ShowHolidays) {
        Globals.AddHolidayMode = true;
        OpenHolidaySchedule();
    }
}

void FormCalendar::goTo(const std::optional<QDate> &next)
{
    if (!next)
        return;
    m_pendingDate = *next;
    ShowMonth();
    SelectBox(MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_firstBox));
}

void FormCalendar::step(std::optional<QDate> (*rule)(const QDate &))
{
    if (Globals.CurrentDate)
        goTo(rule(*Globals.CurrentDate));
}

void FormCalendar::MoveBy(qint64 days)
{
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
    const QString text = DateText::shortDate(*Globals.CurrentDate);
    setWindowTitle(m_pickerTitle.isEmpty() ? text : m_pickerTitle);
    m_link->setCaption(text);
    // The very first display leaves the date item as a client may have set it.
    if (m_tag != FirstTime)
        m_link->setTextLinkCalendar(text);
    m_tag.clear();
}

void FormCalendar::SetStatus(const QString &text)
{
    m_link->setTextLinkStatus(text);
}

void FormCalendar::InitialDate()
{
    const QString text = m_link->textLinkCalendar();
    const auto linked = DateText::parse(text);
    if (linked) {
        SetStatus(QStringLiteral("Date From Link: ") + text);
        m_pendingDate = *linked;
    } else {
        m_pendingDate = Clock::today();
    }
    Globals.CurrentDate.reset();
    ShowMonth();
}

void FormCalendar::RefreshOnActivate()
{
    InitialDate();
    LoadRecurringHolidays();
    SelectBox(MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_firstBox));
}

void FormCalendar::onDateItemChanged(const QString &text)
{
    const auto date = DateText::parse(text);
    if (!date) {
        SetStatus(QStringLiteral("Bad Date, Reenter"));
        Beep();
        return;
    }
    if (!Globals.CurrentDate)
        return;
    const qint64 difference = Globals.CurrentDate->daysTo(*date);
    if (difference != 0) {
        SetStatus(QStringLiteral("New Date From Link"));
        MoveBy(difference);
    }
}

void FormCalendar::activateFromLink()
{
    // After Close or Esc the window stays gone until the program ends.
    if (m_timerForClose->isActive() || m_terminated)
        return;
    // A minimized window is visible to Qt: show() alone would leave it an icon.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool FormCalendar::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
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
    QTimer::singleShot(0, this, [this] {
        // The first display, and every return after the window was hidden, is
        // an activation, whether or not the platform reports one; one that
        // follows later is then the same activation, not a second one.
        if (!Globals.CurrentDate || m_shownAgain) {
            m_shownAgain = false;
            RefreshOnActivate();
            m_activationDone = !isActiveWindow();
        }
    });
}

void FormCalendar::StartCloseTimer()
{
    m_link->setEnding();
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
    if (Globals.CurrentDate && !m_terminated)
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
    m_link->retire();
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

void FormCalendar::keyPressEvent(QKeyEvent *e)
{
    m_commands->CommandKey(VirtualKeyFromQt(e->key(), e->modifiers()), ShiftStateFromQt(e->modifiers()));
}

void FormCalendar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    Draw3DBorders(painter, this, event->region());
}
