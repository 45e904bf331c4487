#pragma once

#include <QObject>
#include <QVector>

class QAction;
class QMenu;
class QPoint;
class QWidget;

// The calendar's pop-up menu "MenuCommands" with its four sub-menus. Items that
// stand for a key hand that key on; the others report their own index. Shortcut
// texts are display only: the window's key handler acts on the keys, so no key
// press acts twice.
class CalendarMenu : public QObject
{
    Q_OBJECT

public:
    // The items of "MenuCommands" by their index (object name "MenuItem_<index>").
    static constexpr int ItemCount = 17;
    static constexpr int ItemCancel = 0;
    static constexpr int ItemToday = 1;
    static constexpr int ItemSelectDate = 2;
    static constexpr int ItemClose = 3;
    static constexpr int SeparatorAfterClose = 4;
    static constexpr int ItemPrevious = 5;
    static constexpr int ItemNext = 6;
    static constexpr int ItemFirstDay = 7;
    static constexpr int ItemLastDay = 8;
    static constexpr int SeparatorAfterDays = 9;
    static constexpr int ItemShowHolidays = 10;
    static constexpr int ItemHolidaySchedule = 11;
    static constexpr int SeparatorAfterHolidays = 12;
    static constexpr int ItemCenter = 13;
    static constexpr int ItemAlwaysOnTop = 14;
    static constexpr int ItemHelp = 15;
    static constexpr int ItemAbout = 16;
    // Not of the design: a check item after "&Always On Top", the week from Monday.
    static constexpr int ItemMondayFirst = 17;
    // Not of the design either: a check item after it, the column of week numbers.
    static constexpr int ItemWeekNumbers = 18;

    explicit CalendarMenu(QWidget *owner);

    // Item text, a tab and the shortcut text; Qt shows the part after the tab as the shortcut column.
    void BuildMenuCaptions();

    [[nodiscard]] QMenu *menu() const { return m_menu; }
    [[nodiscard]] QAction *item(int index) const { return m_items.value(index); }
    [[nodiscard]] QAction *previousItem(int index) const { return m_previous.value(index); }
    [[nodiscard]] QAction *nextItem(int index) const { return m_next.value(index); }
    [[nodiscard]] QAction *firstItem(int index) const { return m_first.value(index); }
    [[nodiscard]] QAction *lastItem(int index) const { return m_last.value(index); }

    // Opens without waiting; the chosen item reports when the menu has closed.
    void popup(const QPoint &globalPos);

signals:
    void keyChosen(int keyCode, int shift);
    void itemChosen(int index);

private:
    QMenu *subMenu(const QString &name, const QString &title, QVector<QAction *> &items, int count);
    void sendKey(QAction *action, int keyCode, int shift);
    void connectKeys();

    QMenu *m_menu = nullptr;
    QVector<QAction *> m_items;
    QVector<QAction *> m_previous;
    QVector<QAction *> m_next;
    QVector<QAction *> m_first;
    QVector<QAction *> m_last;
};
