#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>

#include "calendar/daydescription.h"
#include "holidaydata/recurringlist.h"

#include <optional>

class CalendarCommands;
class CalendarPointer;
class DayBox;
class LinkSource;
class RecordSet;
struct DatabaseStatus;
class SkipImage;
class SSPanel;
class QTimer;

// The calendar window: one month as a grid of day cells under the month and
// year, with the current date highlighted, served to linked programs.
class FormCalendar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 1001;

    // A picker serves no link and writes no settings: it hands the day the user
    // accepts to whoever started it and ends when its window goes.
    enum class Role { Calendar, Picker };

    explicit FormCalendar(QWidget *parent = nullptr, Role role = Role::Calendar);
    ~FormCalendar() override;

    // Date steps; each ends in ShowMonth and SelectBox. A step that would
    // leave the supported range does nothing.
    void MoveBy(qint64 days);
    void NextMonth();
    void PreviousMonth();
    void NextYear();
    void PreviousYear();
    void FirstDayOfYear();
    void LastDayOfYear();

    // Makes the pending date current and brings captions and grid up to date.
    void ShowMonth();
    // Moves the highlight to day cell 1..41.
    void SelectBox(int index);

    // Window caption and date item follow the current date.
    void PublishDate();
    void SetStatus(const QString &text);
    // Chooses the date to show on activation: the date item's, else today.
    void InitialDate();
    void RefreshOnActivate();

    // Close and Esc hide the window at once and end the program 350 ms later.
    void StartCloseTimer();

    // Holidays of the shown month: dated ones in the holiday colours, recurring
    // ones in the same colours in bold (a day with both is bold). Only while
    // Show Holidays is on.
    void MarkHolidays();
    // Every holiday-coloured cell back to the normal look; the highlight stays.
    void ClearHolidayMarks();
    // Reads the recurring holidays again when the schedule has changed holidays.
    void LoadRecurringHolidays();
    // Hands over to the holiday schedule (Globals.HolidayToShow, AddHolidayMode
    // are set by the caller) and hides the calendar unless in add mode.
    void OpenHolidaySchedule();
    // Enter or a double-click on a day: the schedule at the day's holiday, or on
    // a plain day with Show Holidays on, the schedule's add flow for it.
    void OpenScheduleForDay();
    // Announces the end to linked programs and ends the program.
    void Terminate();

    [[nodiscard]] bool isPicker() const { return m_role == Role::Picker; }
    // A picker's caption stays this text instead of following the date.
    void setPickerTitle(const QString &title);
    // Enter or a double-click on a day: true when a picker took the day.
    bool acceptPick();

    // The day a cell shows, if it shows one.
    [[nodiscard]] std::optional<QDate> dateOfBox(int index) const;
    // The holidays known for a day of the shown month, for tooltips and screen readers.
    [[nodiscard]] QVector<DayHoliday> holidaysOn(const QDate &date) const;
    [[nodiscard]] QString toolTipOfBox(int index) const;
    // The shown month's holiday marks, one byte a cell; empty while they are off.
    [[nodiscard]] QByteArray holidayMarkBytes() const;

    [[nodiscard]] int firstBox() const { return m_firstBox; }
    [[nodiscard]] int daysInMonth() const { return m_daysInMonth; }
    [[nodiscard]] int selectedBox() const { return m_selectedBox; }
    [[nodiscard]] QString tag() const { return m_tag; }
    [[nodiscard]] DayBox *dayBox(int index) const { return m_dayBoxes.value(index); }
    [[nodiscard]] DayBox *dayName(int index) const { return m_dayNames.value(index); }
    [[nodiscard]] SSPanel *dotButton() const { return m_dotButton; }
    [[nodiscard]] SkipImage *skipBackMonth() const { return m_skipBackMonth; }
    [[nodiscard]] SkipImage *skipForwardMonth() const { return m_skipForwardMonth; }
    [[nodiscard]] SkipImage *skipBackYear() const { return m_skipBackYear; }
    [[nodiscard]] SkipImage *skipForwardYear() const { return m_skipForwardYear; }
    [[nodiscard]] LinkSource *link() const { return m_link; }
    // Keys, menu items and mouse commands.
    [[nodiscard]] CalendarCommands *commands() const { return m_commands; }
    [[nodiscard]] RecordSet *dataHolidays() const { return m_dataHolidays; }
    [[nodiscard]] QString lastMonthQuery() const { return m_lastMonthQuery; }
    [[nodiscard]] const RecurringList &recurringHolidays() const { return m_recurring; }

signals:
    // Terminate is done: the program's loop ends now.
    void ended();
    void picked(const QDate &date);
    void pickEnded();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void SizeAndPlaceWindow();
    // Puts the window in the topmost band when the settings ask for it at load.
    void LayoutHeader();
    void BuildGrid();
    void PlaceDotButton();
    // Each notes the marks it finds in m_wantedMarks; MarkHolidays then changes
    // only the cells whose look differs, so a cell keeps a mark it had.
    void MarkDatedHolidays();
    void MarkRecurringHolidays();
    // LoadRecurringHolidays without its hand-over part: reads the list when it is stale.
    void ReadRecurringList();
    void holidaysUnavailable(const DatabaseStatus &status);
    // Every change of the current date ends here (keys, menu, skip buttons, mouse
    // presses, the link): show the new date's month and highlight its day.
    void goTo(const std::optional<QDate> &next);
    void step(std::optional<QDate> (*rule)(const QDate &));
    void onDateItemChanged(const QString &text);
    DayBox *copyOfTemplate(DayBox *templ, int index);
    void activateFromLink();

    Role m_role = Role::Calendar;
    QString m_pickerTitle;
    QDate m_pendingDate;
    int m_firstBox = 0;
    int m_daysInMonth = 0;
    int m_selectedBox = 0;
    QString m_tag;

    SSPanel *m_panelMonth = nullptr;
    SSPanel *m_panelYear = nullptr;
    SkipImage *m_skipBackMonth = nullptr;
    SkipImage *m_skipForwardMonth = nullptr;
    SkipImage *m_skipBackYear = nullptr;
    SkipImage *m_skipForwardYear = nullptr;
    SSPanel *m_dotButton = nullptr;
    DayBox *m_dayBoxTemplate = nullptr;
    DayBox *m_dayNameTemplate = nullptr;
    QVector<DayBox *> m_dayBoxes;
    QVector<DayBox *> m_dayNames;
    LinkSource *m_link = nullptr;
    QTimer *m_timerForClose = nullptr;
    CalendarCommands *m_commands = nullptr;
    CalendarPointer *m_pointer = nullptr;
    RecordSet *m_dataHolidays = nullptr;
    // The holidays of one day, for tooltips; a connection of its own, so that
    // the month's rows stay where the marks and Enter need them.
    RecordSet *m_dayHolidays = nullptr;
    // The month query last run; empty: the month must be queried again.
    QString m_lastMonthQuery;
    RecurringList m_recurring;
    enum class Mark : quint8 { None, Dated, Recurring };
    QVector<Mark> m_wantedMarks;
    // The cell SelectBox is about to highlight; its look is set there.
    int m_selecting = 0;
    // The cell the highlight leaves; MarkHolidays gives it its look.
    int m_leaving = 0;
    // A database that could not be used is reported once and not read again
    // until the schedule has been opened.
    bool m_holidaysUnavailable = false;
    bool m_recurringStale = false;
    bool m_databaseReported = false;
    bool m_terminated = false;
    bool m_activationDone = false;
    bool m_shownAgain = false;
};
