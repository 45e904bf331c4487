#pragma once

#include <QDate>
#include <QVector>
#include <QWidget>

#include "calendar/daydescription.h"

#include <optional>

class CalendarCommands;
class CalendarPointer;
class DayBox;
class LinkSource;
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

signals:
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
    void MarkHolidays();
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
    bool m_terminated = false;
    bool m_activationDone = false;
    bool m_shownAgain = false;
};
