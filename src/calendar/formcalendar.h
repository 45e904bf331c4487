#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>

#include "calendar/controls/calendarwidgets.h"
#include "calendar/accessibility/daydescription.h"
#include "calendar/month/monthcells.h"

#include <functional>
#include <memory>
#include <optional>

class CalendarCommands;
class CalendarDoor;
class CalendarHolidays;
class CalendarLink;
class CalendarPointer;
class ScheduleHandOver;
class DayBox;
class DayTexts;
class LinkSource;
struct RecurringList;
class SkipImage;
class SSPanel;
class QTimer;

// The calendar window: one month as a grid of day cells under the month and
// year, with the current date highlighted, served to linked programs. Its parts
// live in classes of their own: the controls (CalendarWidgets), the link
// (CalendarLink), the holidays (CalendarHolidays, DayTexts), the commands
// (CalendarCommands, CalendarPointer) and the settings (calendarsettings).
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

    // Makes the pending date current and brings captions and grid up to date,
    // with the month's holiday marks while Show Holidays is on.
    void ShowMonth();
    // Moves the highlight to day cell 1..41; the marks stay as they are.
    void SelectBox(int index);
    // Lays the grid out again from the "First Day of Week" now set: headings,
    // day cells, week numbers and the highlight on the same day.
    void ApplyWeekStart();
    // Adds or takes away the column of week numbers as Globals.WeekNumbers says,
    // the window one column wider or narrower, its left edge where it was.
    void ApplyWeekNumbers();
    // The weekday of the grid's first column.
    [[nodiscard]] Qt::DayOfWeek firstDayOfWeek() const { return m_firstDay; }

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
    // The first display shows the month at once and reads the holidays (Qt SQL,
    // SQLite, ICU) in the event-loop turn after its first paint, or when a
    // command needs them first; false once they are read.
    [[nodiscard]] bool holidaysHeld() const { return m_holidaysHeld; }
    void ReleaseHolidays();
    // Hands over to the holiday schedule (Globals.HolidayToShow, AddHolidayMode
    // are set by the caller) and hides the calendar unless in add mode.
    void OpenHolidaySchedule();
    // Enter or a double-click on a day: the schedule at the day's holiday, or on
    // a plain day with Show Holidays on, the schedule's add flow for it.
    void OpenScheduleForDay();
    // Announces the end to linked programs and ends the program.
    void Terminate();

    // The window hides while another window of the program stands in for it (the
    // holiday schedule, the About box); a linked program's Activate() then brings
    // that window forward instead of showing the calendar beside it.
    enum class HiddenFor { Nothing, Schedule, About };
    void HideFor(HiddenFor reason);
    void ShowAgain();

    [[nodiscard]] bool isPicker() const { return m_role == Role::Picker; }
    // A picker's caption stays this text instead of following the date.
    void setPickerTitle(const QString &title);
    using PickAnswer = std::function<void(const std::optional<QString> &)>;
    using PickCheck = std::function<void(const QDate &, const PickAnswer &)>;
    // Why a picker refuses a day (nothing: it takes it); Enter on a refused day beeps and says why.
    void setPickRefusal(std::function<std::optional<QString>(const QDate &)> refusal)
    {
        m_pickCheck = [refusal = std::move(refusal)](const QDate &day, const PickAnswer &answer) {
            answer(refusal(day));
        };
    }
    // The same, answered when it is known (a server's holidays are asked off the
    // window's thread): the day is taken or refused then; Enter meanwhile waits for it.
    void setPickCheck(PickCheck check) { m_pickCheck = std::move(check); }
    // Enter or a double-click on a day: true when a picker took the day.
    bool acceptPick();

    // The day a cell shows, if it shows one.
    [[nodiscard]] std::optional<QDate> dateOfBox(int index) const;
    // The holidays of a day of the shown month, asked for when a tooltip or a
    // screen reader wants them.
    QVector<DayHoliday> holidaysOn(const QDate &date);
    QString toolTipOfBox(int index);
    // The shown month's holiday marks, one byte a cell; empty while they are off.
    [[nodiscard]] QByteArray holidayMarkBytes() const;
    // What the grid shows, cell by cell.
    [[nodiscard]] const MonthCells &cells() const { return m_cells; }

    [[nodiscard]] int firstBox() const { return m_firstBox; }
    [[nodiscard]] int daysInMonth() const { return m_daysInMonth; }
    [[nodiscard]] int selectedBox() const { return m_selectedBox; }
    [[nodiscard]] QString tag() const;
    // The controls; null while they are being made.
    [[nodiscard]] DayBox *dayBox(int index) const { return m_widgets ? m_widgets->dayBox(index) : nullptr; }
    [[nodiscard]] DayBox *dayName(int index) const { return m_widgets ? m_widgets->dayName(index) : nullptr; }
    [[nodiscard]] DayBox *weekNumber(int row) const { return m_widgets ? m_widgets->weekNumber(row) : nullptr; }
    [[nodiscard]] SSPanel *dotButton() const { return m_widgets ? m_widgets->dotButton() : nullptr; }
    [[nodiscard]] SkipImage *skipBackMonth() const { return m_widgets ? m_widgets->skipBackMonth() : nullptr; }
    [[nodiscard]] SkipImage *skipForwardMonth() const { return m_widgets ? m_widgets->skipForwardMonth() : nullptr; }
    [[nodiscard]] SkipImage *skipBackYear() const { return m_widgets ? m_widgets->skipBackYear() : nullptr; }
    [[nodiscard]] SkipImage *skipForwardYear() const { return m_widgets ? m_widgets->skipForwardYear() : nullptr; }
    [[nodiscard]] LinkSource *link() const;
    // Keys, menu items and mouse commands.
    [[nodiscard]] CalendarCommands *commands() const { return m_commands; }
    [[nodiscard]] CalendarHolidays *holidays() const { return m_holidays; }
    [[nodiscard]] const RecurringList &recurringHolidays() const;
    // What the holiday schedule may ask of this window.
    [[nodiscard]] CalendarDoor *door() const { return m_door; }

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
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void SizeAndPlaceWindow();
    // Every change of the current date ends here (keys, menu, skip buttons, mouse
    // presses, the link): show the new date's month and highlight its day.
    void goTo(const std::optional<QDate> &next);
    void step(std::optional<QDate> (*rule)(const QDate &));
    void activateFromLink();
    // The cells of the shown month as the marks and the highlight now are.
    void drawCells();
    void showWeekNumbers();

    Role m_role = Role::Calendar;
    QString m_pickerTitle;
    PickCheck m_pickCheck;
    // The day whose check is on its way.
    std::optional<QDate> m_pickChecking;
    QDate m_pendingDate;
    Qt::DayOfWeek m_firstDay = Qt::Sunday;
    int m_firstBox = 0;
    int m_daysInMonth = 0;
    int m_selectedBox = 0;

    std::unique_ptr<CalendarWidgets> m_widgets;
    CalendarLink *m_link = nullptr;
    QTimer *m_timerForClose = nullptr;
    CalendarCommands *m_commands = nullptr;
    CalendarPointer *m_pointer = nullptr;
    CalendarHolidays *m_holidays = nullptr;
    std::unique_ptr<DayTexts> m_dayTexts;
    CalendarDoor *m_door = nullptr;
    std::unique_ptr<ScheduleHandOver> m_handOver;
    // The marks of the shown month while Show Holidays is on.
    std::optional<MonthMarks> m_marks;
    MonthCells m_cells;
    bool m_terminated = false;
    bool m_activationDone = false;
    bool m_shownAgain = false;
    bool m_shownOnce = false;
    bool m_holidaysHeld = false;
    bool m_releasePosted = false;
    HiddenFor m_hiddenFor = HiddenFor::Nothing;
};
