#pragma once

#include <QObject>

class CalendarMenu;
class FormCalendar;
enum class CalendarCommand;

// Every command of the calendar window. Keys and menu items all enter through
// CommandKey, so that an item and its shortcut always do the same thing.
class CalendarCommands : public QObject
{
    Q_OBJECT

public:
    static const QString ChangedByKeyOrMenu;

    explicit CalendarCommands(FormCalendar *calendar);

    // Key code: the virtual key; shift: 1 Shift + 2 Ctrl + 4 Alt, or -1 from a menu item.
    void CommandKey(int keyCode, int shift);

    void ShowPopupMenu();
    void SelectDate();
    // Centres the window, or puts it back where it was before centring.
    void ToggleCenter();
    void ToggleAlwaysOnTop();
    void ToggleShowHolidays();
    // The menu's "Week Starts on Monday": Monday, or back to Sunday.
    void ToggleMondayFirst();
    // Hides the window while the About box is shown.
    void About();

    [[nodiscard]] CalendarMenu *menu() const { return m_menu; }

private:
    void run(CalendarCommand command);
    // The commands that step the date; false for any other.
    bool runDateStep(CalendarCommand command);
    void runMenuItem(int index);

    FormCalendar *m_calendar;
    CalendarMenu *m_menu;
    // Centred by ToggleCenter: the item then reads "Reset Location" and puts the window back.
    bool m_centered = false;
};
