#pragma once

#include "schedule/schedulecontrols.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class CalendarDoor;
class DataGrid;
class HolidayTableModel;
class QAction;
class QMenu;
class RecordNavigator;
class RecordSet;
class SSCommand;
class SSPanel;
class ScheduleMenus;
class ServerWait;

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
    void MenuWindowFactorySize() { ApplyFactorySettings(); }

    [[nodiscard]] RecordSet *records() const { return m_records; }
    [[nodiscard]] DataGrid *grid() const { return m_controls->grid(); }
    [[nodiscard]] RecordNavigator *dataControl() const { return m_controls->dataControl(); }
    [[nodiscard]] SSCommand *command(int index) const { return m_controls->command(index); }
    [[nodiscard]] QAction *sortItem(int index) const;
    [[nodiscard]] QAction *selectItem(int index) const;
    [[nodiscard]] QAction *daysOffOnlyItem() const;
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
    void WidenForColumns();
    void ApplyFactorySettings();
    void PlaceFrame(int left, int top, int width, int height);
    void Requery();
    // Steps 9 and 10 of the load after the first query: the row to open on.
    void ReadFirstRows();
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
    // Stores a cell edit in progress, asking Retry / Cancel while it fails.
    void storeEdit();

    QPointer<CalendarDoor> m_calendar;

    RecordSet *m_records = nullptr;
    HolidayTableModel *m_model = nullptr;

    QMenu *m_menuFile = nullptr;
    QMenu *m_menuSort = nullptr;
    QMenu *m_menuSelect = nullptr;
    QMenu *m_menuWindow = nullptr;
    ScheduleMenus *m_menus = nullptr;
    ServerWait *m_serverWait = nullptr;
    std::unique_ptr<ScheduleControls> m_controls;

    int m_dateColumn = 0;
    int m_recurringColumn = 0;
    bool m_loading = false;
    bool m_resizing = false;
    // Set while the program itself moves the current row.
    bool m_programMove = false;
    bool m_closed = false;
};
