#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>

class CalendarDoor;
class DataGrid;
class HolidayTableModel;
class QAction;
class QMenu;
class RecordNavigator;
class RecordSet;
class SSCommand;
class SSPanel;

// "Holidays": the holiday schedule. A grid of the holidays with a record
// navigator, the buttons Add, Delete, Close and Help, and menus that choose
// which holidays are shown and in which order. The calendar window hides while
// it is open; moving through the grid moves the calendar to the holiday's date.
class FormHolidays : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 1021;
    enum SortKey { SortDescription = 0, SortDate = 1, SortMonthDay = 2, SortDayOff = 3, SortRecurring = 4 };
    static constexpr int SortDirectionItem = 6;
    enum Selection { SelectAll = 0, SelectYear = 1, SelectMonth = 2 };

    // `calendar` is hidden while the schedule is open and shown again when it
    // closes; holiday dates are poked into its date item.
    explicit FormHolidays(CalendarDoor *calendar);
    ~FormHolidays() override;

    // Loads the window. In add mode the load ends with the new-holiday dialog
    // and the window closes without being shown: isClosed() is then true.
    void Load();
    [[nodiscard]] bool isClosed() const { return m_closed; }

    // The Part's commands, as the buttons and menus run them.
    void AddHoliday();
    void DeleteHoliday();
    void CloseSchedule();
    void MenuSortBy(int index);
    void MenuSelectWhich(int index);
    void MenuSelectDaysOffOnly();
    void MenuWindowCenter();
    void MenuWindowFactorySize();

    [[nodiscard]] RecordSet *records() const { return m_records; }
    [[nodiscard]] DataGrid *grid() const { return m_grid; }
    [[nodiscard]] RecordNavigator *dataControl() const { return m_dataControl; }
    [[nodiscard]] SSCommand *command(int index) const { return m_commands[index]; }
    [[nodiscard]] QAction *sortItem(int index) const { return m_sortItems[index]; }
    [[nodiscard]] QAction *selectItem(int index) const { return m_selectItems[index]; }
    [[nodiscard]] QAction *daysOffOnlyItem() const { return m_daysOffOnly; }
    [[nodiscard]] int dateColumn() const { return m_dateColumn; }
    [[nodiscard]] int recurringColumn() const { return m_recurringColumn; }

    enum Button { ButtonAdd = 0, ButtonDelete = 1, ButtonClose = 2, ButtonHelp = 3 };

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void createMenus();
    void SizeColumns();
    void WidenForColumns();
    void BuildMenus();
    void ApplyFactorySettings();
    void PlaceFrame(int left, int top, int width, int height);
    void LayoutControls();
    void Requery();
    void SyncGridToRecords();
    void UpdateDataCaption();
    void RefreshSelectCaptions();
    void onGridRowChanged(int row);
    void onAppendRequested();
    bool onBeforeColEdit(int column, const QString &text);
    void onAfterColEdit(int column);
    void onNavigate(int move);
    void reportDatabaseProblem();
    // A write that failed: Retry or Cancel, in the message box. True for Retry.
    bool retryAfterFailure();
    void requeryAfterFailure();
    void changedByOthers();
    // Stores a cell edit in progress, asking Retry / Cancel while it fails.
    void storeEdit();

    QPointer<CalendarDoor> m_calendar;

    RecordSet *m_records = nullptr;
    HolidayTableModel *m_model = nullptr;
    SSPanel *m_panelForGrid = nullptr;
    DataGrid *m_grid = nullptr;
    SSPanel *m_panelForDataControl = nullptr;
    RecordNavigator *m_dataControl = nullptr;
    SSPanel *m_panelForCommands = nullptr;
    std::array<SSCommand *, 4> m_commands{};

    QMenu *m_menuFile = nullptr;
    QMenu *m_menuSort = nullptr;
    QMenu *m_menuSelect = nullptr;
    QMenu *m_menuWindow = nullptr;
    std::array<QAction *, 7> m_sortItems{};
    std::array<QAction *, 3> m_selectItems{};
    QAction *m_daysOffOnly = nullptr;

    int m_selectWhich = SelectAll;
    bool m_daysOffOnlyOn = false;
    int m_sortBy = SortDate;
    bool m_sortDescending = false;

    int m_dateColumn = 0;
    int m_recurringColumn = 0;
    bool m_loading = false;
    bool m_resizing = false;
    // Set while the program itself moves the current row.
    bool m_programMove = false;
    bool m_closed = false;
    bool m_othersPending = false;
};
