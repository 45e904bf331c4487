/*
 * Builds the Commands pop-up and turns a choice in it into one of two signals. Items that stand
 * for a key press emit keyChosen with a key code and modifier state; the check-mark items, Help
 * and About emit itemChosen with their index. The constructor creates and connects the actions,
 * and BuildMenuCaptions then writes the captions into those same actions, finding them by
 * position. No command is carried out here: that is left to whoever listens to the signals.
 */
#include "calendar/calendarmenu.h"

#include "platform/screen/virtualkeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

const QChar Tab(u'\t');

// QMenu draws what follows the tab in its shortcut column. This is text only and binds no key.
QString caption(const char *text, const char *shortcut)
{
    return QString::fromLatin1(text) + Tab + QString::fromLatin1(shortcut);
}

// One row of a submenu. A row's place in its table ties it to the action at the same place in the
// submenu's list.
struct SubItem
{
    const char *text;
    const char *shortcut;
};

// The row order must match the key tables in the constructor: row 2 here, Month with Page Down,
// belongs to the action that sends PageDown with state 0.
constexpr SubItem PreviousItems[] = {{"&Day", "Left Arrow"},
                                     {"&Week", "Up Arrow"},
                                     {"&Month", "Page Down"},
                                     {"&Year", "Shift-Page Down"}};
constexpr SubItem NextItems[] = {{"&Day", "Right Arrow"},
                                 {"&Week", "Down Arrow"},
                                 {"&Month", "Page Up"},
                                 {"&Year", "Shift-Page Up"}};
constexpr SubItem FirstItems[] = {{"of &Month", "Home"}, {"of &Year", "Shift-Home"}};
constexpr SubItem LastItems[] = {{"of &Month", "End"}, {"of &Year", "Shift-End"}};

// A menu item that stands for a modified key passes -1 as its modifier state.
constexpr int AnyModifier = -1;

} // namespace

CalendarMenu::CalendarMenu(QWidget *owner)
    : QObject(owner)
    , m_menu(new QMenu(QStringLiteral("Commands"), owner))
{
    m_menu->setObjectName(QStringLiteral("MenuCommands"));
    // Exactly one action is appended per index, so m_items[i] is item i everywhere below. For the
    // four submenus that action is the submenu's own menuAction; skipping one would shift all the
    // later items.
    for (int i = 0; i < ItemCount; ++i) {
        QAction *action = nullptr;
        switch (i) {
        case ItemPrevious:
            action =
                subMenu(QStringLiteral("MenuPreviousItem"), QStringLiteral("&Previous"), m_previous, 4)->menuAction();
            break;
        case ItemNext:
            action = subMenu(QStringLiteral("MenuNextItem"), QStringLiteral("&Next"), m_next, 4)->menuAction();
            break;
        case ItemFirstDay:
            action = subMenu(QStringLiteral("MenuFirstItem"), QStringLiteral("&First Day"), m_first, 2)->menuAction();
            break;
        case ItemLastDay:
            action = subMenu(QStringLiteral("MenuLastItem"), QStringLiteral("&Last Day"), m_last, 2)->menuAction();
            break;
        default:
            action = m_menu->addAction(QString());
            break;
        }
        action->setObjectName(QStringLiteral("MenuItem_%1").arg(i));
        m_items.append(action);
    }

    // Design captions; BuildMenuCaptions adds the shortcut texts at load.
    const char *design[ItemCount] = {"&Cancel", "&Today",  "&Select Date...", "Cl&ose",
                                     nullptr,   nullptr,   nullptr,           nullptr,
                                     nullptr,   nullptr,   "Sho&w Holidays",  "Holi&day Schedule",
                                     nullptr,   "Cente&r", "&Always On Top",  "&Help",
                                     "A&bout"};
    // A null entry leaves the action as it is: the submenus already got their titles from subMenu,
    // and the separators need no text.
    for (int i = 0; i < ItemCount; ++i) {
        if (design[i])
            m_items[i]->setText(QString::fromLatin1(design[i]));
    }
    for (int index : {SeparatorAfterClose, SeparatorAfterDays, SeparatorAfterHolidays})
        m_items[index]->setSeparator(true);
    m_items[ItemShowHolidays]->setCheckable(true);
    m_items[ItemAlwaysOnTop]->setCheckable(true);

    sendKey(m_items[ItemToday], VirtualKey::T, 0);
    sendKey(m_items[ItemSelectDate], VirtualKey::S, 0);
    sendKey(m_items[ItemClose], VirtualKey::Escape, 0);
    sendKey(m_items[ItemHolidaySchedule], VirtualKey::H, 0);
    sendKey(m_items[ItemCenter], VirtualKey::C, 0);
    // Key code and modifier state for each row of PreviousItems. Month and Year share PageDown and
    // differ only in the state, 0 against AnyModifier.
    const int keys[4][2] = {{VirtualKey::Left, 0},
                            {VirtualKey::Up, 0},
                            {VirtualKey::PageDown, 0},
                            {VirtualKey::PageDown, AnyModifier}};
    const int nextKeys[4][2] = {{VirtualKey::Right, 0},
                                {VirtualKey::Down, 0},
                                {VirtualKey::PageUp, 0},
                                {VirtualKey::PageUp, AnyModifier}};
    // Both lists hold four actions by now, because subMenu filled them in the loop above; this has
    // to stay after it.
    for (int i = 0; i < 4; ++i) {
        sendKey(m_previous[i], keys[i][0], keys[i][1]);
        sendKey(m_next[i], nextKeys[i][0], nextKeys[i][1]);
    }
    sendKey(m_first[0], VirtualKey::Home, 0);
    sendKey(m_first[1], VirtualKey::Home, AnyModifier);
    sendKey(m_last[0], VirtualKey::End, 0);
    sendKey(m_last[1], VirtualKey::End, AnyModifier);

    // These four send no key, so their index tells the listener what was chosen. Cancel is
    // connected to neither signal here.
    for (int index : {ItemShowHolidays, ItemAlwaysOnTop, ItemHelp, ItemAbout}) {
        QAction *action = m_items[index];
        // With Show Holidays checked, a click makes Qt uncheck it before triggered arrives;
        // setChecked puts the check back, and the listener then sees the old state. setChecked
        // does not emit triggered, so this does not call itself again.
        connect(action, &QAction::triggered, this, [this, action, index] {
            // Qt has already flipped the check mark; the toggle routines own it.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            emit itemChosen(index);
        });
    }
}

// Appends the new actions to the caller's list, in row order, with blank texts until
// BuildMenuCaptions fills them in. Object names are numbered from 0, as in MenuNextItem_0. The
// submenu belongs to m_menu.
QMenu *CalendarMenu::subMenu(const QString &name, const QString &title, QVector<QAction *> &items, int count)
{
    QMenu *sub = m_menu->addMenu(title);
    sub->setObjectName(name);
    for (int i = 0; i < count; ++i) {
        QAction *action = sub->addAction(QString());
        action->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        items.append(action);
    }
    return sub;
}

// The key and state are captured by value, since the connection outlives this call and the tables
// the values came from.
void CalendarMenu::sendKey(QAction *action, int keyCode, int shift)
{
    connect(action, &QAction::triggered, this, [this, keyCode, shift] { emit keyChosen(keyCode, shift); });
}

// Can be called again, as it only overwrites texts and settings of actions the constructor has
// made.
void CalendarMenu::BuildMenuCaptions()
{
    m_items[ItemToday]->setText(caption("&Today", "T"));
    m_items[ItemSelectDate]->setText(caption("&Select a Date...", "S"));
    m_items[ItemClose]->setText(caption("Cl&ose", "Esc"));
    // A separator's own text would be drawn as a section heading.
    for (int index : {SeparatorAfterClose, SeparatorAfterDays}) {
        m_items[index]->setText(QString());
        m_items[index]->setSeparator(true);
    }
    m_items[ItemShowHolidays]->setText(QStringLiteral("Sho&w Holidays"));
    m_items[ItemHolidaySchedule]->setText(caption("Holi&day Schedule...", "H"));
    m_items[ItemCenter]->setText(caption("Cente&r", "C"));
    m_items[ItemAlwaysOnTop]->setText(QStringLiteral("&Always On Top"));
    // These two keep their design texts and carry the menu shortcuts, which the
    // menu shows itself. The window's key handler is what acts on Ctrl+H and
    // Ctrl+A; the shortcuts are bound to the pop-up alone, so a press never acts twice.
    m_items[ItemShowHolidays]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_items[ItemAlwaysOnTop]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    for (int index : {ItemShowHolidays, ItemAlwaysOnTop})
        m_items[index]->setShortcutContext(Qt::WidgetShortcut);
    m_items[ItemHelp]->setText(caption("&Help", "F1"));
    m_items[ItemAbout]->setText(caption("A&bout", "A"));

    // The loop runs over the actions, not the table, so each table needs at least as many rows as
    // its submenu has actions: four for Previous and Next, two for First and Last.
    const auto fill = [](const QVector<QAction *> &items, const SubItem *texts) {
        for (int i = 0; i < items.size(); ++i)
            items[i]->setText(caption(texts[i].text, texts[i].shortcut));
    };
    fill(m_previous, PreviousItems);
    fill(m_next, NextItems);
    fill(m_first, FirstItems);
    fill(m_last, LastItems);
}

void CalendarMenu::popup(const QPoint &globalPos)
{
    // Returns at once without waiting for a choice, which arrives later through the signals.
    m_menu->popup(globalPos);
}
