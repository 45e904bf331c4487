#include "schedule/formholidays.h"

#include "dialogs/message3dstate.h"
#include "dialogs/windowhelpers.h"
#include "schedule/calendardoor.h"
#include "schedule/datagrid.h"
#include "schedule/formholidaynew.h"
#include "schedule/griddelegate.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayqueries.h"
#include "schedule/holidaytablemodel.h"
#include "schedule/exchange/interchangemenu.h"
#include "schedule/newholiday.h"
#include "schedule/otherschanges.h"
#include "schedule/recordnavigator.h"
#include "holidaydata/recordset/recordset.h"
#include "schedule/schedulecontrols.h"
#include "schedule/scheduleentry.h"
#include "schedule/schedulemenus.h"
#include "schedule/schedulerules.h"
#include "schedule/serverwait.h"
#include "platform/datetime/datetext.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "support/messageask.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// In twips, as the frames and the rules in this file count.
QSize screenSize()
{
    return QSize(Twips::screenWidth(), Twips::screenHeight());
}

} // namespace

FormHolidays::FormHolidays(CalendarDoor *calendar)
    : QMainWindow(nullptr)
    , m_calendar(calendar)
{
    setObjectName(QStringLiteral("FormHolidays"));
    setWindowTitle(tr("Holidays"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_records = new RecordSet(this);
    m_records->setObjectName(QStringLiteral("RecordSetHolidays"));
    m_records->keepServerConnection();
    // On a server, others' adds, deletes and edits show while the schedule is open.
    new OthersChanges(
        m_records, [this] { return m_records->editMode() != RecordSet::EditNone || m_programMove || m_loading; },
        [this] {
            if (!m_closed)
                Requery();
        },
        this);
    // A server not known to answer is asked on a thread first: the window shows, the rows follow.
    m_serverWait = new ServerWait(
        m_records, [this] { m_closed ? void() : (Requery(), ReadFirstRows(), UpdateDataCaption()); }, this);
    createControls();
    createMenus();
    // A native window knows its frame, so places and sizes are of the outer frame.
    create();
}

FormHolidays::~FormHolidays() = default;

// Each column as wide as its widest text in the window's font; the description takes the rest.
// Where a larger font leaves the description column less room than its header
// needs, or than the descriptions of the first rows shown, the window grows by the
// difference, as far as the screen lets it (longer descriptions are cut with an
// ellipsis, as the design's own size does); at the design's font only the header
// counts, which fits, and the place and size stay as they are.
void FormHolidays::createMenus()
{
    m_menuFile = menuBar()->addMenu(tr("&File"));
    m_menuFile->setObjectName(QStringLiteral("MenuFile"));
    QAction *close = m_menuFile->addAction(tr("&Close"));
    close->setObjectName(QStringLiteral("MenuClose"));
    connect(close, &QAction::triggered, this, &FormHolidays::CloseSchedule);
    InterchangeMenu::AddItems(m_menuFile, close, this, [this] {
        Globals.HolidaysChanged = true;
        Requery();
    });

    m_menuSort = menuBar()->addMenu(tr("&Sort by"));
    m_menuSort->setObjectName(QStringLiteral("MenuSort"));
    m_menuSelect = menuBar()->addMenu(tr("Se&lect"));
    m_menuSelect->setObjectName(QStringLiteral("MenuSelect"));

    m_menuWindow = menuBar()->addMenu(tr("&Window"));
    m_menuWindow->setObjectName(QStringLiteral("MenuWindow"));
    QAction *center = m_menuWindow->addAction(tr("&Center"));
    center->setObjectName(QStringLiteral("MenuWindowCenter"));
    connect(center, &QAction::triggered, this, &FormHolidays::MenuWindowCenter);
    QAction *factory = m_menuWindow->addAction(tr("&Factory Settings"));
    factory->setObjectName(QStringLiteral("MenuWindowFactorySize"));
    connect(factory, &QAction::triggered, this, &FormHolidays::MenuWindowFactorySize);
}

// Load step 7: the item lists of Sort by and Select.
void FormHolidays::Load()
{
    // 1
    m_loading = true;
    ApplyFont(this, Globals.ScreenFontName, 0);
    m_controls->fitColumns();
    // 2
    const HolidaysWindowState &saved = Globals.HolidaysWindow;
    if (ScheduleRules::IsBadPlace(saved, screenSize()))
        ApplyFactorySettings();
    else
        PlaceFrame(saved.Left, saved.Top, saved.Width, saved.Height);
    // 3, 4
    StyleGrid(grid(), VbColor::TitleBarText, VbColor::ActiveTitleBar);
    m_dateColumn = FindGridColumn(grid(), QStringLiteral("Date"));
    m_recurringColumn = FindGridColumn(grid(), QStringLiteral("Recurring"));
    // 5
    setWindowState(Globals.HolidaysWindow.Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    // 6: the first read is the query of step 9; reading the whole table here
    // as well would only read every row twice.
    m_records->setDatabaseName(Globals.DatabasePath + QStringLiteral("holidays.mdb"));
    // 7, 8
    m_menus = new ScheduleMenus(m_menuSort, m_menuSelect, Globals.CurrentDate.value_or(QDate::currentDate()), this);
    connect(m_menus, &ScheduleMenus::queryChanged, this, [this] {
        if (!m_loading)
            Requery();
    });
    m_menus->selectItem(SelectAll)->setChecked(true);
    MenuSelectWhich(SelectAll);
    m_loading = false;
    // 9, 10
    MenuSortBy(SortDate);
    ReadFirstRows();
    // 11
    setTabOrder(command(ButtonClose), command(ButtonHelp));
    setTabOrder(command(ButtonHelp), grid());
    setTabOrder(grid(), command(ButtonAdd));
    setTabOrder(command(ButtonAdd), command(ButtonDelete));
    command(ButtonClose)->setFocus(Qt::OtherFocusReason);
    // 12
    SetHelpContext(this, HelpContext);
    m_controls->layOut(centralWidget()->size(), windowState() & Qt::WindowMaximized);
    WidenForColumns();
    // 13
    if (Globals.AddHolidayMode) {
        if (m_calendar)
            m_calendar->HideForSchedule();
        // A holiday that cannot be stored is not asked for: the message said why.
        if (m_records->status())
            AddHoliday();
        else
            CloseSchedule();
    }
    // 14
    MousePointer::set(MousePointer::Default);
}

void FormHolidays::ReadFirstRows()
{
    m_programMove = true;
    PositionOnOpen(*m_records, Globals.HolidayToShow, Globals.CurrentDate.value_or(QDate::currentDate()));
    // The calendar may act on the move before the schedule goes on.
    QCoreApplication::processEvents();
    m_programMove = false;
    SyncGridToRecords();
}

void FormHolidays::MenuSortBy(int index)
{
    m_menus->sortBy(index);
}

void FormHolidays::MenuSelectWhich(int index)
{
    m_menus->selectWhich(index);
}

void FormHolidays::MenuSelectDaysOffOnly()
{
    m_menus->toggleDaysOffOnly();
}

void FormHolidays::RefreshSelectCaptions()
{
    if (Globals.CurrentDate)
        m_menus->refreshSelectCaptions(*Globals.CurrentDate);
}

QAction *FormHolidays::sortItem(int index) const
{
    return m_menus ? m_menus->sortItem(index) : nullptr;
}

QAction *FormHolidays::daysOffOnlyItem() const
{
    return m_menus ? m_menus->daysOffOnlyItem() : nullptr;
}

QAction *FormHolidays::selectItem(int index) const
{
    return m_menus ? m_menus->selectItem(index) : nullptr;
}

void FormHolidays::createControls()
{
    auto *surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("Surface"));
    setCentralWidget(surface);
    QPalette pal = surface->palette();
    VbColor::setFixedBack(pal, VbColor::toColor(VbColor::LightGrey), VbColor::FixWindow);
    surface->setPalette(pal);
    surface->setAutoFillBackground(true);
    // The inside is laid out when it has its new size, after the window's own resize.
    surface->installEventFilter(this);

    m_model = new HolidayTableModel(m_records, this);
    m_controls = std::make_unique<ScheduleControls>(surface, m_model);

    grid()->beforeColEdit = [this](int column, const QString &text) { return onBeforeColEdit(column, text); };
    connect(grid(), &DataGrid::afterColEdit, this, &FormHolidays::onAfterColEdit);
    connect(grid(), &DataGrid::appendRequested, this, &FormHolidays::onAppendRequested);
    connect(grid(), &DataGrid::rowChanged, this, &FormHolidays::onGridRowChanged);
    connect(dataControl(), &RecordNavigator::moveRequested, this,
            [this](RecordNavigator::Move move) { onNavigate(int(move)); });
    connect(m_records, &RecordSet::currentRowChanged, this, [this] {
        UpdateDataCaption();
        SyncGridToRecords();
    });
    connect(command(ButtonAdd), &QPushButton::clicked, this, &FormHolidays::AddHoliday);
    connect(command(ButtonDelete), &QPushButton::clicked, this, &FormHolidays::DeleteHoliday);
    connect(command(ButtonClose), &QPushButton::clicked, this, &FormHolidays::CloseSchedule);
    connect(command(ButtonHelp), &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
}

void FormHolidays::WidenForColumns()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // The grid spans the window's inside, which is laid out only when it is shown.
    const int missing = m_controls->neededWidth() - Twips::toPixelsX(FormGeometry::innerWidth(this));
    if (missing <= 0)
        return;
    const QRect frame = FormGeometry::frame(this);
    const int wider = std::min(frame.width() + Twips::fromPixelsX(missing), Twips::screenWidth());
    PlaceFrame(std::max(0, std::min(frame.left(), Twips::screenWidth() - wider)), frame.top(), wider, frame.height());
}

void FormHolidays::ApplyFactorySettings()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QPoint place = ScheduleRules::FactoryPlace(screenSize());
    // Stored beside the window's actual place, which resizeEvent and CloseSchedule write.
    Globals.HolidaysWindow.DefaultLeft = place.x();
    Globals.HolidaysWindow.DefaultTop = place.y();
    PlaceFrame(place.x(), place.y(), ScheduleRules::FactoryWidth, ScheduleRules::FactoryHeight);
    CenterForm(this, 0, 0);
}

void FormHolidays::MenuWindowCenter()
{
    CenterForm(this, 0, 0);
}

void FormHolidays::PlaceFrame(int left, int top, int width, int height)
{
    FormGeometry::setFrame(this, QRect(left, top, width, height));
}

void FormHolidays::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // PlaceFrame below can bring a second resize event before this one is done; the inner call
    // ends here, and the outer one stores the result.
    if (m_loading || m_resizing)
        return;
    m_resizing = true;
    const Qt::WindowStates state = windowState();
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    QRect frame = FormGeometry::frame(this);
    if (normal) {
        const QSize snapped = ScheduleRules::SnapToMinimum(frame.size(), screenSize());
        if (snapped != frame.size()) {
            PlaceFrame(frame.left(), frame.top(), snapped.width(), snapped.height());
            // Read back, because what is kept must be the frame the window really got.
            frame = FormGeometry::frame(this);
        }
    }
    HolidaysWindowState &kept = Globals.HolidaysWindow;
    if (state & Qt::WindowMaximized) {
        // Only the flag changes: the kept numbers go on describing the last normal frame, for when
        // the window is no longer maximized. A minimized or full-screen window changes nothing.
        kept.Maximized = true;
    } else if (normal) {
        kept.Left = frame.left();
        kept.Top = frame.top();
        kept.Width = frame.width();
        kept.Height = frame.height();
        kept.Maximized = false;
    }
    m_resizing = false;
    update();
}

bool FormHolidays::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize && !(windowState() & Qt::WindowMinimized))
        m_controls->layOut(centralWidget()->size(), windowState() & Qt::WindowMaximized);
    return QMainWindow::eventFilter(watched, event);
}

void FormHolidays::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A change between normal and maximized is a resize of its own.
    if (event->type() == QEvent::WindowStateChange && !m_loading && !m_resizing && isVisible()) {
        // resizeEvent reads the state and the frame and not the sizes in the event, so the present
        // size can stand for both.
        QResizeEvent resize(size(), size());
        resizeEvent(&resize);
    }
}

void FormHolidays::CloseSchedule()
{
    if (m_closed)
        return;
    // Raised before close(), so that a close event caused by it goes straight to the base class
    // and this method cannot run twice.
    m_closed = true;
    // A window that was only moved had no resize event, so its place is taken here. A maximized
    // one keeps the normal frame stored earlier.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QRect frame = FormGeometry::frame(this);
        HolidaysWindowState &kept = Globals.HolidaysWindow;
        kept.Left = frame.left();
        kept.Top = frame.top();
        kept.Width = frame.width();
        kept.Height = frame.height();
    }
    // A cell edit still open is stored before the window goes.
    storeEdit();
    close();
    // Last, so that the edit is stored before the calendar makes its fresh marks. The members can
    // still be read: Qt deletes a closed window later, from the event loop.
    if (m_calendar)
        m_calendar->ShowAfterSchedule();
}

void FormHolidays::closeEvent(QCloseEvent *event)
{
    // The frame's close box comes here without CloseSchedule having run. A close event starts out
    // accepted, so returning without the base class still lets the window go.
    if (!m_closed) {
        CloseSchedule();
        return;
    }
    QMainWindow::closeEvent(event);
}

void FormHolidays::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp(HelpContext);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The commands: the buttons, the record navigator and the grid's requests and edits.

void FormHolidays::AddHoliday()
{
    FormHolidayNew::ShowModal(this);
    if (NewHoliday.NewHolidayResult == NewHolidayResultCode::Ok) {
        NewHolidayEntry entry;
        entry.Description = NewHoliday.Description;
        entry.Date = NewHoliday.Date.value_or(QString());
        entry.DayOff = NewHoliday.DayOff;
        entry.Recurring = NewHoliday.Recurring;
        m_programMove = true;
        // What the user typed is kept for as long as they ask to try again.
        bool failed = false;
        bool stored = false;
        while (!(stored = AppendHoliday(*m_records, entry).ok())) {
            failed = true;
            if (!retryAfterFailure())
                break;
        }
        if (stored)
            Globals.HolidaysChanged = true;
        SyncGridToRecords();
        m_programMove = false;
        if (failed)
            requeryAfterFailure();
        if (!command(ButtonDelete)->isEnabled() && m_records->recordCount() > 0)
            command(ButtonDelete)->setEnabled(true);
    }
    if (Globals.AddHolidayMode)
        CloseSchedule();
}

void FormHolidays::DeleteHoliday()
{
    if (m_records->recordCount() == 0)
        return;
    // The navigator's caption begins with a blank: "Delete New Year, 1994?".
    const QString question = tr("Delete%1?").arg(dataControl()->caption());
    const int answer = MessageAsk::Ask(question,
                                       MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO
                                           + MessageStyle::MB_DEFBUTTON2,
                                       tr("Delete Record"));
    if (answer != MessageStyle::IDYES)
        return;
    m_programMove = true;
    bool deleted = true;
    while (!::DeleteHoliday(*m_records)) {
        deleted = false;
        // A file removed or replaced is read anew: the holiday asked about may not be in it.
        if (!m_records->isOpen() || !retryAfterFailure())
            break;
        deleted = true;
    }
    if (deleted)
        Globals.HolidaysChanged = true;
    SyncGridToRecords();
    m_programMove = false;
    if (!deleted) {
        if (!m_records->isOpen())
            reportDatabaseProblem();
        requeryAfterFailure();
        return;
    }
    if (m_records->recordCount() == 0) {
        command(ButtonDelete)->setEnabled(false);
        dataControl()->setCaption(ScheduleRules::NoMoreRecords());
    }
}

void FormHolidays::Requery()
{
    if (!Globals.AddHolidayMode && m_serverWait->mustWait())
        return;
    m_programMove = true;
    const DatabaseStatus status = RequeryHolidays(*m_records, m_menus->query(),
                                                  Globals.CurrentDate.value_or(QDate::currentDate()));
    m_model->reload();
    SyncGridToRecords();
    m_programMove = false;
    command(ButtonDelete)->setEnabled(m_records->recordCount() > 0);
    UpdateDataCaption();
    if (!status)
        reportDatabaseProblem();
}

// The grid's current row follows the record set's.
void FormHolidays::SyncGridToRecords()
{
    if (m_model->rowCount() != m_records->recordCount())
        m_model->reload();
    const int row = m_records->absolutePosition();
    const QModelIndex current = grid()->currentIndex();
    if (row < 0 || current.row() == row)
        return;
    const int column = current.isValid() ? current.column() : 0;
    grid()->setCurrentIndex(m_model->index(row, column));
}

void FormHolidays::UpdateDataCaption()
{
    const bool rows = m_records->recordCount() > 0;
    dataControl()->setCaption(ScheduleRules::DataCaption(rows, m_records->field(HolidayFields::Description).toString(),
                                                         m_records->dateField(HolidayFields::Date)));
}

void FormHolidays::onNavigate(int move)
{
    ScheduleRules::Navigate(*m_records, move);
}

void FormHolidays::onGridRowChanged(int row)
{
    if (row < 0)
        return;
    if (row != m_records->absolutePosition())
        m_records->moveTo(row);
    if (m_programMove || m_loading)
        return;
    // The calendar moves to the holiday's date; a row without a date, or with one
    // the calendar cannot show, leaves it where it is.
    const auto date = m_records->dateField(HolidayFields::Date);
    if (!date || !DateText::inRange(*date) || !m_calendar)
        return;
    m_calendar->PokeDate(DateText::shortDate(*date));
    QCoreApplication::processEvents();
    RefreshSelectCaptions();
}

void FormHolidays::onAppendRequested()
{
    const int answer = MessageAsk::Ask(tr("Do you want to add a new Holiday?"),
                                       MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO, tr("Append a Record"));
    // A question that could not be shown (one already open, the program ending) is no Yes.
    if (answer != MessageStyle::IDYES)
        return;
    AddHoliday();
}

bool FormHolidays::onBeforeColEdit(int column, const QString &text)
{
    if (column == m_dateColumn && !DateOfEdit(text)) {
        Beep();
        return false;
    }
    return true;
}

void FormHolidays::onAfterColEdit(int column)
{
    if (column == m_dateColumn) {
        if (const auto date = m_records->dateField(HolidayFields::Date)) {
            DateEdited(*m_records, *date);
            Globals.HolidaysChanged = true;
        }
    } else if (column == m_recurringColumn) {
        Globals.HolidaysChanged = true;
    }
    // The grid stores a row's edit at once, so that nothing typed is lost.
    storeEdit();
    m_model->rowUpdated(m_records->absolutePosition());
    UpdateDataCaption();
}

void FormHolidays::storeEdit()
{
    if (m_records->editMode() == RecordSet::EditNone)
        return;
    bool failed = false;
    while (!m_records->update()) {
        failed = true;
        // Gone from the table: no Retry brings it back; the message says so and re-queries.
        if (m_records->status().code == DatabaseStatus::Code::RowGone) {
            reportDatabaseProblem();
            return;
        }
        // Another user stored the same field meanwhile: theirs is kept unless the user writes over it.
        if (m_records->status().code == DatabaseStatus::Code::ChangedSinceRead) {
            const int answer = MessageAsk::Ask(ScheduleRules::ChangedSinceReadMessage(dataControl()->caption()),
                                               MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO,
                                               ScheduleRules::HolidayGoneTitle());
            if (answer != MessageStyle::IDYES)
                m_records->cancelUpdate();
            // Writing over that fails is a failed write like any other, asked about below.
            if (answer != MessageStyle::IDYES || m_records->updateWritingOver())
                break;
        }
        // The edit stays in the grid while the question is open; Cancel puts the old value back.
        if (!m_records->isOpen() || !retryAfterFailure()) {
            if (!m_records->isOpen())
                reportDatabaseProblem();
            m_records->cancelUpdate();
            break;
        }
    }
    if (failed)
        requeryAfterFailure();
}

bool FormHolidays::retryAfterFailure()
{
    const int answer = MessageAsk::Ask(HolidayDatabaseMessage(m_records->databaseName(), m_records->status()),
                                       MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_RETRYCANCEL,
                                       HolidayDatabaseTitle());
    // A question that could not be shown is no Retry: asking again would never end.
    return answer == MessageStyle::IDRETRY;
}

void FormHolidays::requeryAfterFailure()
{
    // The rows shown may no longer be the file's (another program's change, a
    // file removed or replaced): they are read anew, the current holiday kept.
    Requery();
}

void FormHolidays::reportDatabaseProblem()
{
    // The file is fine: another program deleted the holiday being stored.
    if (m_records->status().code == DatabaseStatus::Code::RowGone) {
        const QString caption = dataControl()->caption();
        m_records->cancelUpdate();
        MessageAsk::Tell(ScheduleRules::HolidayGoneMessage(caption),
                         MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_OK, ScheduleRules::HolidayGoneTitle());
        if (!m_closed)
            Requery();
        return;
    }
    MessageAsk::Tell(HolidayDatabaseMessage(m_records->databaseName(), m_records->status()), MessageStyle::MB_ICONSTOP,
                     HolidayDatabaseTitle());
}
