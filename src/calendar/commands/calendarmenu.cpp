/*
 * Builds the calendar's pop-up menu and reports choices through two signals, without carrying out
 * commands itself. Items that stand for a key emit its code and modifier state; the others emit
 * their index. The actions are kept in a list indexed by the item constants and in one list for
 * each submenu, and captions, keys and connections are matched to them by position, so these
 * orders must agree. The constructor creates and connects everything, and a later call to
 * BuildMenuCaptions completes the texts with their shortcuts.
 */
#include "calendar/commands/calendarmenu.h"

#include "platform/screen/virtualkeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

const QChar Tab(u'\t');

// The letter keys stay the same in every language; the named keys are translated.
QString caption(const char *text, const char *shortcut)
{
    // Both parts are looked up in the translations, for example "&Today" and "T" joined as
    // "&Today", a tab and "T". Text without a translation comes back unchanged, which is how the
    // plain letters stay as they are.
    return CalendarMenu::tr(text) + Tab + CalendarMenu::tr(shortcut);
}

struct SubItem
{
    const char *text;
    const char *shortcut;
};

// The entries in these four tables follow the positions in the submenus and the key order in
// connectKeys; moving one here alone would give an item the wrong caption. The macro just marks
// the text for translation, and the lookup happens in caption.
constexpr SubItem PreviousItems[] = {
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Day"), QT_TRANSLATE_NOOP("CalendarMenu", "Left Arrow")},
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Week"), QT_TRANSLATE_NOOP("CalendarMenu", "Up Arrow")},
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Month"), QT_TRANSLATE_NOOP("CalendarMenu", "Page Down")},
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Year"), QT_TRANSLATE_NOOP("CalendarMenu", "Shift-Page Down")}};
constexpr SubItem NextItems[] = {
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Day"), QT_TRANSLATE_NOOP("CalendarMenu", "Right Arrow")},
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Week"), QT_TRANSLATE_NOOP("CalendarMenu", "Down Arrow")},
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Month"), QT_TRANSLATE_NOOP("CalendarMenu", "Page Up")},
    {QT_TRANSLATE_NOOP("CalendarMenu", "&Year"), QT_TRANSLATE_NOOP("CalendarMenu", "Shift-Page Up")}};
constexpr SubItem FirstItems[] = {{QT_TRANSLATE_NOOP("CalendarMenu", "of &Month"),
                                   QT_TRANSLATE_NOOP("CalendarMenu", "Home")},
                                  {QT_TRANSLATE_NOOP("CalendarMenu", "of &Year"),
                                   QT_TRANSLATE_NOOP("CalendarMenu", "Shift-Home")}};
constexpr SubItem LastItems[] = {{QT_TRANSLATE_NOOP("CalendarMenu", "of &Month"),
                                  QT_TRANSLATE_NOOP("CalendarMenu", "End")},
                                 {QT_TRANSLATE_NOOP("CalendarMenu", "of &Year"),
                                  QT_TRANSLATE_NOOP("CalendarMenu", "Shift-End")}};

// A menu item that stands for a modified key passes -1 as its modifier state.
constexpr int AnyModifier = -1;

} // namespace

// This object and the QMenu are both children of the owner, which deletes them.
CalendarMenu::CalendarMenu(QWidget *owner)
    : QObject(owner)
    , m_menu(new QMenu(tr("Commands"), owner))
{
    m_menu->setObjectName(QStringLiteral("MenuCommands"));
    // One action is made for each index, separators included, so that an item constant can be used
    // directly as a position in m_items.
    for (int i = 0; i < ItemCount; ++i) {
        QAction *action = nullptr;
        switch (i) {
        // For a submenu the list holds the entry that opens it in the main menu; the actions
        // inside go to the submenu's own list. The count passed has to match the caption table and
        // the keys.
        case ItemPrevious:
            action = subMenu(QStringLiteral("MenuPreviousItem"), tr("&Previous"), m_previous, 4)->menuAction();
            break;
        case ItemNext:
            action = subMenu(QStringLiteral("MenuNextItem"), tr("&Next"), m_next, 4)->menuAction();
            break;
        case ItemFirstDay:
            action = subMenu(QStringLiteral("MenuFirstItem"), tr("&First Day"), m_first, 2)->menuAction();
            break;
        case ItemLastDay:
            action = subMenu(QStringLiteral("MenuLastItem"), tr("&Last Day"), m_last, 2)->menuAction();
            break;
        default:
            action = m_menu->addAction(QString());
            break;
        }
        action->setObjectName(QStringLiteral("MenuItem_%1").arg(i));
        m_items.append(action);
    }

    // Design captions; BuildMenuCaptions adds the shortcut texts at load.
    const char *design[ItemCount] = {QT_TRANSLATE_NOOP("CalendarMenu", "&Cancel"),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "&Today"),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "&Select Date..."),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "Cl&ose"),
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     QT_TRANSLATE_NOOP("CalendarMenu", "Sho&w Holidays"),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "Holi&day Schedule"),
                                     nullptr,
                                     QT_TRANSLATE_NOOP("CalendarMenu", "Cente&r"),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "&Always On Top"),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "&Help"),
                                     QT_TRANSLATE_NOOP("CalendarMenu", "A&bout")};
    // A null entry is skipped, so a submenu keeps the title it was given above.
    for (int i = 0; i < ItemCount; ++i) {
        if (design[i])
            m_items[i]->setText(tr(design[i]));
    }
    for (int index : {SeparatorAfterClose, SeparatorAfterDays, SeparatorAfterHolidays})
        m_items[index]->setSeparator(true);
    m_items[ItemShowHolidays]->setCheckable(true);
    m_items[ItemAlwaysOnTop]->setCheckable(true);
    QAction *mondayFirst = new QAction(tr("Week Starts on &Monday"), m_menu);
    mondayFirst->setObjectName(QStringLiteral("MenuItem_%1").arg(ItemMondayFirst));
    mondayFirst->setCheckable(true);
    // The place on screen and the place in the list differ. The item is shown before Help but
    // appended to m_items, which leaves the indexes of the earlier items as they were.
    m_menu->insertAction(m_items[ItemHelp], mondayFirst);
    m_items.append(mondayFirst);
    QAction *weekNumbers = new QAction(tr("Wee&k Numbers"), m_menu);
    weekNumbers->setObjectName(QStringLiteral("MenuItem_%1").arg(ItemWeekNumbers));
    weekNumbers->setCheckable(true);
    // Also put directly before Help, so it appears after the Monday item. The two appends must
    // stay in the order of their constants.
    m_menu->insertAction(m_items[ItemHelp], weekNumbers);
    m_items.append(weekNumbers);

    // Comes after the lists are filled, because the connections are made to actions found by
    // position.
    connectKeys();

    for (int index : {ItemShowHolidays, ItemAlwaysOnTop, ItemHelp, ItemAbout, ItemMondayFirst, ItemWeekNumbers}) {
        QAction *action = m_items[index];
        // An unchecked item that is clicked has been checked by Qt; it is unchecked again here,
        // and the receiver's toggle then checks it once. Without this step the two flips would
        // cancel out. setChecked does not emit triggered, so the handler is not entered again.
        connect(action, &QAction::triggered, this, [this, action, index] {
            // Qt has already flipped the check mark; the toggle routines own it.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            emit itemChosen(index);
        });
    }
}

// The items that stand for a key send it, as the key itself would.
void CalendarMenu::connectKeys()
{
    sendKey(m_items[ItemToday], VirtualKey::T, 0);
    sendKey(m_items[ItemSelectDate], VirtualKey::S, 0);
    sendKey(m_items[ItemClose], VirtualKey::Escape, 0);
    sendKey(m_items[ItemHolidaySchedule], VirtualKey::H, 0);
    sendKey(m_items[ItemCenter], VirtualKey::C, 0);
    // Each row belongs to the submenu item at the same position: row 2 is Page Down for the month,
    // and row 3 is the same key with -1, which makes it the year.
    const int keys[4][2] = {{VirtualKey::Left, 0},
                            {VirtualKey::Up, 0},
                            {VirtualKey::PageDown, 0},
                            {VirtualKey::PageDown, AnyModifier}};
    const int nextKeys[4][2] = {{VirtualKey::Right, 0},
                                {VirtualKey::Down, 0},
                                {VirtualKey::PageUp, 0},
                                {VirtualKey::PageUp, AnyModifier}};
    // For i = 3 the previous item sends Page Down and the next item Page Up, both with -1 as the
    // modifier state.
    for (int i = 0; i < 4; ++i) {
        sendKey(m_previous[i], keys[i][0], keys[i][1]);
        sendKey(m_next[i], nextKeys[i][0], nextKeys[i][1]);
    }
    sendKey(m_first[0], VirtualKey::Home, 0);
    sendKey(m_first[1], VirtualKey::Home, AnyModifier);
    sendKey(m_last[0], VirtualKey::End, 0);
    sendKey(m_last[1], VirtualKey::End, AnyModifier);
}

// Appends the new actions to the caller's list in display order, which is what connectKeys and the
// caption tables index. The texts stay blank until BuildMenuCaptions; object names follow the
// pattern MenuNextItem_0.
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

void CalendarMenu::sendKey(QAction *action, int keyCode, int shift)
{
    // Key and modifier state are captured by value, since the connection outlives this call. The
    // checked argument of triggered is not needed and is dropped.
    connect(action, &QAction::triggered, this, [this, keyCode, shift] { emit keyChosen(keyCode, shift); });
}

// Replaces texts on actions that already exist, so it adds no items or connections. The submenu
// titles and the two week items are not touched and keep their texts from the constructor.
void CalendarMenu::BuildMenuCaptions()
{
    m_items[ItemToday]->setText(caption(QT_TRANSLATE_NOOP("CalendarMenu", "&Today"), "T"));
    m_items[ItemSelectDate]->setText(caption(QT_TRANSLATE_NOOP("CalendarMenu", "&Select a Date..."), "S"));
    m_items[ItemClose]->setText(
        caption(QT_TRANSLATE_NOOP("CalendarMenu", "Cl&ose"), QT_TRANSLATE_NOOP("CalendarMenu", "Esc")));
    // A separator's own text would be drawn as a section heading.
    for (int index : {SeparatorAfterClose, SeparatorAfterDays}) {
        m_items[index]->setText(QString());
        m_items[index]->setSeparator(true);
    }
    m_items[ItemShowHolidays]->setText(tr("Sho&w Holidays"));
    m_items[ItemHolidaySchedule]->setText(caption(QT_TRANSLATE_NOOP("CalendarMenu", "Holi&day Schedule..."), "H"));
    m_items[ItemCenter]->setText(caption(QT_TRANSLATE_NOOP("CalendarMenu", "Cente&r"), "C"));
    m_items[ItemAlwaysOnTop]->setText(tr("&Always On Top"));
    // These two keep their design texts and carry the menu shortcuts, which the
    // menu shows itself. The window's key handler is what acts on Ctrl+H and
    // Ctrl+A; the shortcuts are bound to the pop-up alone, so a press never acts twice.
    m_items[ItemShowHolidays]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_items[ItemAlwaysOnTop]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Set for the two items that carry a real QKeySequence. The other shortcuts in this menu are
    // just caption text after a tab and bind no key.
    for (int index : {ItemShowHolidays, ItemAlwaysOnTop})
        m_items[index]->setShortcutContext(Qt::WidgetShortcut);
    m_items[ItemHelp]->setText(caption(QT_TRANSLATE_NOOP("CalendarMenu", "&Help"), "F1"));
    m_items[ItemAbout]->setText(caption(QT_TRANSLATE_NOOP("CalendarMenu", "A&bout"), "A"));

    // The number of actions decides how far the table is read, so a table must have at least as
    // many entries as its list. Position 3 of the next list becomes "&Year", a tab and "Shift-Page
    // Up", each part translated.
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
    // QMenu's popup returns at once, unlike exec; the choice arrives later through the signals.
    m_menu->popup(globalPos);
}
