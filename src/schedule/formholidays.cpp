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
#include "schedule/interchangemenu.h"
#include "schedule/newholiday.h"
#include "schedule/recordnavigator.h"
#include "holidaydata/recordset.h"
#include "schedule/scheduleentry.h"
#include "schedule/schedulerules.h"
#include "platform/datetime/datetext.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "dialogs/message3dstate.h"
#include "support/messageask.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Height of the record navigator's panel; the design leaves it to the control.
constexpr int DataControlHeight = 360;

QSize screenSize()
{
    return QSize(Twips::screenWidth(), Twips::screenHeight());
}

QPointer<FormHolidays> &openSchedule()
{
    static QPointer<FormHolidays> form;
    return form;
}

} // namespace

bool ShowFormHolidays(CalendarDoor *calendar)
{
    // One schedule at a time: the calendar can be brought back over the link while one is open.
    if (FormHolidays *open = openSchedule(); open && !open->isClosed()) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return true;
    }
    auto *form = new FormHolidays(calendar);
    openSchedule() = form;
    form->Load();
    if (!form->isClosed())
        form->show();
    return true;
}

FormHolidays::FormHolidays(CalendarDoor *calendar)
    : QMainWindow(nullptr)
    , m_calendar(calendar)
{
    setObjectName(QStringLiteral("FormHolidays"));
    setWindowTitle(tr("Holidays"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_records = new RecordSet(this);
    m_records->setObjectName(QStringLiteral("RecordSetHolidays"));
    // On a server, others' adds, deletes and edits show while the schedule is open.
    m_records->followChangesByOthers();
    connect(m_records, &RecordSet::changedByOthers, this, &FormHolidays::changedByOthers);
    createControls();
    createMenus();
    // A native window knows its frame, so places and sizes are of the outer frame.
    create();
}

FormHolidays::~FormHolidays() = default;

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

    m_panelForGrid = new SSPanel(surface);
    m_panelForGrid->setObjectName(QStringLiteral("Panel3DForGrid"));
    m_grid = new DataGrid(m_panelForGrid);
    m_grid->setObjectName(QStringLiteral("TableHolidays"));
    m_grid->setAccessibleName(tr("Holidays"));
    m_model = new HolidayTableModel(m_records, this);
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionResizeMode(HolidayTableModel::ColDescription, QHeaderView::Stretch);
    m_grid->beforeColEdit = [this](int column, const QString &text) { return onBeforeColEdit(column, text); };
    connect(m_grid, &DataGrid::afterColEdit, this, &FormHolidays::onAfterColEdit);
    connect(m_grid, &DataGrid::appendRequested, this, &FormHolidays::onAppendRequested);
    connect(m_grid, &DataGrid::rowChanged, this, &FormHolidays::onGridRowChanged);

    m_panelForDataControl = new SSPanel(surface);
    m_panelForDataControl->setObjectName(QStringLiteral("Panel3DForDataControl"));
    m_dataControl = new RecordNavigator(m_panelForDataControl);
    m_dataControl->setObjectName(QStringLiteral("DataForHolidays"));
    connect(m_dataControl, &RecordNavigator::moveRequested, this,
            [this](RecordNavigator::Move move) { onNavigate(int(move)); });
    connect(m_records, &RecordSet::currentRowChanged, this, [this] {
        UpdateDataCaption();
        SyncGridToRecords();
    });

    m_panelForCommands = new SSPanel(surface);
    m_panelForCommands->setObjectName(QStringLiteral("Panel3DForCommands"));
    m_panelForCommands->setBackColor(VbColor::toColor(VbColor::LightGrey));
    const std::array<QString, 4> captions{tr("&Add"), tr("&Delete"), tr("&Close"), tr("&Help")};
    const std::array<QString, 4> names{QStringLiteral("Command3DAdd"), QStringLiteral("Command3DDelete"),
                                       QStringLiteral("Command3DClose"), QStringLiteral("Command3DHelp")};
    for (int i = 0; i < 4; ++i) {
        auto *button = new SSCommand(m_panelForCommands);
        button->setObjectName(names[i]);
        button->setText(captions[i]);
        button->setAutoDefault(false);
        FormGeometry::setControl(button,
                                 QRect(0, ScheduleRules::ButtonTop, ScheduleRules::ButtonWidth,
                                       ScheduleRules::ButtonHeight));
        m_commands[i] = button;
    }
    connect(m_commands[ButtonAdd], &QPushButton::clicked, this, &FormHolidays::AddHoliday);
    connect(m_commands[ButtonDelete], &QPushButton::clicked, this, &FormHolidays::DeleteHoliday);
    connect(m_commands[ButtonClose], &QPushButton::clicked, this, &FormHolidays::CloseSchedule);
    connect(m_commands[ButtonHelp], &QPushButton::clicked, this, [] { ShowHelp(HelpContext); });
}

// Each column as wide as its widest text in the window's font; the description takes the rest.
void FormHolidays::SizeColumns()
{
    const QFontMetrics text(m_grid->font());
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    const int padding = text.horizontalAdvance(QStringLiteral("MM"));
    const auto fit = [&](int column, const QStringList &samples) {
        int width = header.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString());
        for (const QString &sample : samples)
            width = qMax(width, text.horizontalAdvance(sample));
        m_grid->setColumnWidth(column, width + padding);
    };
    QStringList days;
    for (int day = 1; day <= 7; ++day)
        days << QLocale().standaloneDayName(day);
    // Eights and every month stand for the widest date of any year.
    QStringList dates;
    for (int month = 1; month <= 12; ++month)
        dates << DateText::shortDate(QDate(2888, month, 28));
    fit(HolidayTableModel::ColDay, days);
    fit(HolidayTableModel::ColDate, dates);
    fit(HolidayTableModel::ColMonthDay, dates);
    fit(HolidayTableModel::ColDayOff, {tr("Yes"), tr("No")});
    fit(HolidayTableModel::ColRecurring, {tr("Yes"), tr("No")});
}

// Where a larger font leaves the description column less room than its header
// needs, the window grows by the difference (descriptions longer than that are
// cut with an ellipsis, as the design's own size does); at the design's font the
// header fits and the place and size stay as they are.
void FormHolidays::WidenForColumns()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    int needed = header.horizontalAdvance(m_model->headerData(0, Qt::Horizontal).toString())
        + header.horizontalAdvance(QStringLiteral("MM")) + m_grid->verticalHeader()->sizeHint().width()
        + 2 * m_grid->frameWidth() + scrollBar;
    for (int column = 1; column < HolidayTableModel::ColumnCount; ++column)
        needed += m_grid->columnWidth(column);
    // The grid spans the window's inside, which is laid out only when it is shown.
    const int missing = needed - Twips::toPixelsX(FormGeometry::innerWidth(this));
    if (missing <= 0)
        return;
    const QRect frame = FormGeometry::frame(this);
    const int wider = std::min(frame.width() + Twips::fromPixelsX(missing), Twips::screenWidth());
    PlaceFrame(std::max(0, std::min(frame.left(), Twips::screenWidth() - wider)), frame.top(), wider, frame.height());
}

void FormHolidays::createMenus()
{
    m_menuFile = menuBar()->addMenu(tr("&File  "));
    m_menuFile->setObjectName(QStringLiteral("MenuFile"));
    QAction *close = m_menuFile->addAction(tr("&Close"));
    close->setObjectName(QStringLiteral("MenuClose"));
    connect(close, &QAction::triggered, this, &FormHolidays::CloseSchedule);
    InterchangeMenu::AddItems(m_menuFile, close, this, [this] {
        Globals.HolidaysChanged = true;
        Requery();
    });

    m_menuSort = menuBar()->addMenu(tr("&Sort by  "));
    m_menuSort->setObjectName(QStringLiteral("MenuSort"));
    m_menuSelect = menuBar()->addMenu(tr("Se&lect   "));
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
void FormHolidays::BuildMenus()
{
    const std::array<QString, 5> keys{tr("D&escription"), tr("&Date"), tr("&Month, Day"), tr("Day &Off"),
                                      tr("&Recurring")};
    for (int i = 0; i < 5; ++i) {
        QAction *item = m_menuSort->addAction(keys[i]);
        item->setObjectName(QStringLiteral("MenuSortBy_%1").arg(i));
        item->setCheckable(true);
        m_sortItems[i] = item;
    }
    m_sortItems[5] = m_menuSort->addSeparator();
    m_sortItems[5]->setObjectName(QStringLiteral("MenuSortBy_5"));
    m_sortItems[6] = m_menuSort->addAction(ScheduleRules::DirectionCaption(m_sortDescending));
    m_sortItems[6]->setObjectName(QStringLiteral("MenuSortBy_6"));
    for (int i : {0, 1, 2, 3, 4, 6})
        connect(m_sortItems[i], &QAction::triggered, this, [this, i] { MenuSortBy(i); });

    const QDate date = Globals.CurrentDate.value_or(QDate::currentDate());
    const std::array<QString, 3> selections{tr("&All Holidays"), ScheduleRules::YearCaption(date),
                                            ScheduleRules::MonthCaption(date)};
    for (int i = 0; i < 3; ++i) {
        QAction *item = m_menuSelect->addAction(selections[i]);
        item->setObjectName(QStringLiteral("MenuSelectWhich_%1").arg(i));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { MenuSelectWhich(i); });
        m_selectItems[i] = item;
    }
    QAction *separator = m_menuSelect->addSeparator();
    separator->setObjectName(QStringLiteral("MenuSel1"));
    m_daysOffOnly = m_menuSelect->addAction(tr("&Days Off Only"));
    m_daysOffOnly->setObjectName(QStringLiteral("MenuSelectDaysOffOnly"));
    m_daysOffOnly->setCheckable(true);
    m_daysOffOnly->setChecked(false);
    connect(m_daysOffOnly, &QAction::triggered, this, [this] {
        // The item's click has flipped its check mark already.
        m_daysOffOnlyOn = m_daysOffOnly->isChecked();
        Requery();
    });
}

void FormHolidays::Load()
{
    // 1
    m_loading = true;
    ApplyFont(this, Globals.ScreenFontName, 0);
    SizeColumns();
    // 2
    const HolidaysWindowState &saved = Globals.HolidaysWindow;
    if (ScheduleRules::IsBadPlace(saved, screenSize()))
        ApplyFactorySettings();
    else
        PlaceFrame(saved.Left, saved.Top, saved.Width, saved.Height);
    // 3, 4
    StyleGrid(m_grid, VbColor::TitleBarText, VbColor::ActiveTitleBar);
    m_dateColumn = FindGridColumn(m_grid, QStringLiteral("Date"));
    m_recurringColumn = FindGridColumn(m_grid, QStringLiteral("Recurring"));
    // 5
    setWindowState(Globals.HolidaysWindow.Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    // 6: the first read is the query of step 9; reading the whole table here
    // as well would only read every row twice.
    m_records->setDatabaseName(Globals.DatabasePath + QStringLiteral("holidays.mdb"));
    // 7, 8
    BuildMenus();
    m_selectItems[SelectAll]->setChecked(true);
    MenuSelectWhich(SelectAll);
    m_loading = false;
    // 9, 10
    MenuSortBy(SortDate);
    m_programMove = true;
    PositionOnOpen(*m_records, Globals.HolidayToShow, Globals.CurrentDate.value_or(QDate::currentDate()));
    m_programMove = false;
    SyncGridToRecords();
    // 11
    setTabOrder(m_commands[ButtonClose], m_commands[ButtonHelp]);
    setTabOrder(m_commands[ButtonHelp], m_grid);
    setTabOrder(m_grid, m_commands[ButtonAdd]);
    setTabOrder(m_commands[ButtonAdd], m_commands[ButtonDelete]);
    m_commands[ButtonClose]->setFocus(Qt::OtherFocusReason);
    // 12
    SetHelpContext(this, HelpContext);
    LayoutControls();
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

void FormHolidays::ApplyFactorySettings()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QPoint place = ScheduleRules::FactoryPlace(screenSize());
    Globals.HolidaysWindow.DefaultLeft = place.x();
    Globals.HolidaysWindow.DefaultTop = place.y();
    PlaceFrame(place.x(), place.y(), ScheduleRules::FactoryWidth, ScheduleRules::FactoryHeight);
    CenterForm(this, 0, 0);
}

void FormHolidays::MenuWindowFactorySize()
{
    ApplyFactorySettings();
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
            frame = FormGeometry::frame(this);
        }
    }
    HolidaysWindowState &kept = Globals.HolidaysWindow;
    if (state & Qt::WindowMaximized) {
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
        LayoutControls();
    return QMainWindow::eventFilter(watched, event);
}

void FormHolidays::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A change between normal and maximized is a resize of its own.
    if (event->type() == QEvent::WindowStateChange && !m_loading && !m_resizing && isVisible()) {
        QResizeEvent resize(size(), size());
        resizeEvent(&resize);
    }
}

void FormHolidays::LayoutControls()
{
    QWidget *surface = centralWidget();
    const QSize inner(Twips::fromPixelsX(surface->width()), Twips::fromPixelsY(surface->height()));
    const bool maximized = windowState() & Qt::WindowMaximized;
    // The navigator's caption keeps its whole height at a larger font.
    const int captionHeight = Twips::fromPixelsY(QFontMetrics(m_dataControl->font()).height() + 2 * 2);
    const auto panels = ScheduleRules::LayoutPanels(inner, std::max(DataControlHeight, captionHeight), maximized);
    FormGeometry::setControl(m_panelForGrid, panels.grid);
    m_grid->setGeometry(m_panelForGrid->rect());
    FormGeometry::setControl(m_panelForDataControl, panels.dataControl);
    m_dataControl->setGeometry(m_panelForDataControl->rect());
    FormGeometry::setControl(m_panelForCommands, panels.commands);
    const std::array<int, 4> lefts{panels.add, panels.del, panels.close, panels.help};
    for (int i = 0; i < 4; ++i) {
        FormGeometry::setControl(m_commands[i],
                                 QRect(lefts[i], ScheduleRules::ButtonTop, ScheduleRules::ButtonWidth,
                                       ScheduleRules::ButtonHeight));
    }
}

void FormHolidays::CloseSchedule()
{
    if (m_closed)
        return;
    m_closed = true;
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
    if (m_calendar)
        m_calendar->ShowAfterSchedule();
}

void FormHolidays::closeEvent(QCloseEvent *event)
{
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
