/*
 * Runs the calendar's popup menu in a real window and checks its captions, shortcuts, ways of
 * opening and effects. startAt puts the calendar on a date and leaves the writes list empty, so
 * the list then holds just the texts that the tested action caused. Opening the menu, by the
 * period key or the dot button, adds a status of its own; triggering an item directly does not.
 * Where an item stands for a key, the test expects the date and status that the key gives.
 */
#include "navigationfixture.h"

#include "platform/widgets3d/sspanel.h"

#include <QAction>
#include <QMenu>

namespace {

// Gives a separator without text as a dash, so that the position of the separators is compared
// along with the captions.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        out << (a->isSeparator() && a->text().isEmpty() ? QStringLiteral("-") : a->text());
    return out;
}

// Returns null when the menu does not appear in time, which callers turn into a failed ASSERT
// before they use it.
QMenu *openMenuWithKey(FormCalendar *window, QMenu *menu)
{
    QTest::keyClick(window, Qt::Key_Period);
    if (!TestSupport::waitFor([menu] { return menu->isVisible(); }))
        return nullptr;
    return menu;
}

} // namespace

TEST_F(NavigationTest, MenuCaptionsAfterLoad)
{
    QMenu *commands = menu()->menu();
    EXPECT_EQ(commands->objectName(), QStringLiteral("MenuCommands"));
    // The ampersand marks the mnemonic letter; the text behind the tab is shown beside the caption
    // as a shortcut but sets none.
    EXPECT_EQ(texts(commands->actions()),
              QStringList({"&Cancel", "&Today\tT", "&Select a Date...\tS", "Cl&ose\tEsc", "-", "&Previous", "&Next",
                           "&First Day", "&Last Day", "-", "Sho&w Holidays", "Holi&day Schedule...\tH", "-",
                           "Cente&r\tC", "&Always On Top", "Week Starts on &Monday", "Wee&k Numbers", "&Help\tF1",
                           "A&bout\tA"}));
    EXPECT_EQ(texts(menu()->item(CalendarMenu::ItemPrevious)->menu()->actions()),
              QStringList({"&Day\tLeft Arrow", "&Week\tUp Arrow", "&Month\tPage Down", "&Year\tShift-Page Down"}));
    EXPECT_EQ(texts(menu()->item(CalendarMenu::ItemNext)->menu()->actions()),
              QStringList({"&Day\tRight Arrow", "&Week\tDown Arrow", "&Month\tPage Up", "&Year\tShift-Page Up"}));
    EXPECT_EQ(texts(menu()->item(CalendarMenu::ItemFirstDay)->menu()->actions()),
              QStringList({"of &Month\tHome", "of &Year\tShift-Home"}));
    EXPECT_EQ(texts(menu()->item(CalendarMenu::ItemLastDay)->menu()->actions()),
              QStringList({"of &Month\tEnd", "of &Year\tShift-End"}));

    EXPECT_EQ(menu()->item(CalendarMenu::ItemShowHolidays)->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_EQ(menu()->item(CalendarMenu::ItemAlwaysOnTop)->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_TRUE(menu()->item(CalendarMenu::ItemShowHolidays)->isCheckable());
    EXPECT_TRUE(menu()->item(CalendarMenu::ItemShowHolidays)->isChecked());
    EXPECT_TRUE(menu()->item(CalendarMenu::ItemAlwaysOnTop)->isCheckable());
    EXPECT_FALSE(menu()->item(CalendarMenu::ItemAlwaysOnTop)->isChecked());
    // The other shortcut texts are display only; the two real shortcuts live in the menu alone.
    for (QAction *a : commands->findChildren<QAction *>()) {
        // WidgetShortcut lets the key act only while the menu itself has the focus.
        if (a == menu()->item(CalendarMenu::ItemShowHolidays) || a == menu()->item(CalendarMenu::ItemAlwaysOnTop))
            EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut) << a->objectName().toStdString();
        else
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }
}

// The dot button: inset while held, the menu at the window's top-left corner on release.
TEST_F(NavigationTest, DotButtonOpensMenuAtTheCorner)
{
    startAt(QDate(1994, 6, 15));
    SSPanel *dot = window->dotButton();
    // Press and release are sent apart to see the state between them, which a single click would
    // pass over.
    QTest::mousePress(dot, Qt::LeftButton);
    EXPECT_EQ(dot->bevelOuter(), SSPanel::Inset);
    EXPECT_FALSE(menu()->menu()->isVisible());
    QTest::mouseRelease(dot, Qt::LeftButton);
    EXPECT_EQ(dot->bevelOuter(), SSPanel::Raised);

    ASSERT_TRUE(TestSupport::waitFor([this] { return menu()->menu()->isVisible(); }));
    EXPECT_EQ(writes, QStringList({status("Popup Menu Activated")}));
    // -10 twips is one pixel left of the inner corner at 96 DPI.
    EXPECT_EQ(menu()->menu()->pos(), window->mapToGlobal(QPoint(-1, 0)));
    EXPECT_TRUE(menu()->item(CalendarMenu::ItemToday)->isEnabled());
}

TEST_F(NavigationTest, TodayGreyedOnToday)
{
    ASSERT_EQ(Globals.CurrentDate, Today);
    ASSERT_TRUE(openMenuWithKey(window.get(), menu()->menu()));
    EXPECT_FALSE(menu()->item(CalendarMenu::ItemToday)->isEnabled());
    // Without closing, the next wait could be met at once by the menu still open from before, and
    // the item state would not be that of a new opening.
    menu()->menu()->close();

    startAt(QDate(1994, 6, 2));
    ASSERT_TRUE(openMenuWithKey(window.get(), menu()->menu()));
    EXPECT_TRUE(menu()->item(CalendarMenu::ItemToday)->isEnabled());
}

// Driven through the open menu with its own mnemonics, as a user would.
TEST_F(NavigationTest, PreviousYearActsAsShiftPageDown)
{
    startAt(QDate(1996, 2, 29));
    QTest::keyClick(window.get(), Qt::Key_PageDown, Qt::ShiftModifier);
    // Copied now because the next startAt empties the list.
    const QStringList byKey = writes;
    const auto dateByKey = Globals.CurrentDate;

    startAt(QDate(1996, 2, 29));
    QMenu *commands = openMenuWithKey(window.get(), menu()->menu());
    ASSERT_TRUE(commands);
    // P picks Previous; its submenu needs time to open, and Y must go to that submenu once it is
    // visible.
    QTest::keyClick(commands, Qt::Key_P);
    QMenu *previous = menu()->item(CalendarMenu::ItemPrevious)->menu();
    ASSERT_TRUE(TestSupport::waitFor([previous] { return previous->isVisible(); }));
    QTest::keyClick(previous, Qt::Key_Y);
    ASSERT_TRUE(TestSupport::waitFor([this] { return writes.size() >= 3; }));

    // 1995 has no 29 February, so the step ends on the 28th.
    EXPECT_EQ(dateByKey, QDate(1995, 2, 28));
    EXPECT_EQ(Globals.CurrentDate, dateByKey);
    EXPECT_EQ(writes, QStringList({status("Popup Menu Activated")}) + byKey);
    EXPECT_FALSE(commands->isVisible());
}

// Every item that stands for a key does what the key does.
TEST_F(NavigationTest, MenuItemsActAsTheirKeys)
{
    struct ItemCase
    {
        QAction *item;
        QDate start;
        QDate expected;
    };
    // The index counts day, week, month, year for previous and next, and month, year for first and
    // last. Many start dates lie where a step is hard: 31 March 1994 less a month is 28 February,
    // 28 February 1995 plus a week is 7 March. Previous year has its own test above.
    const ItemCase cases[] = {
        {menu()->item(CalendarMenu::ItemToday), QDate(1994, 8, 9), Today},
        {menu()->previousItem(0), QDate(1994, 6, 1), QDate(1994, 5, 31)},
        {menu()->previousItem(1), QDate(1994, 6, 3), QDate(1994, 5, 27)},
        {menu()->previousItem(2), QDate(1994, 3, 31), QDate(1994, 2, 28)},
        {menu()->nextItem(0), QDate(1994, 6, 30), QDate(1994, 7, 1)},
        {menu()->nextItem(1), QDate(1995, 2, 28), QDate(1995, 3, 7)},
        {menu()->nextItem(2), QDate(1994, 1, 31), QDate(1994, 2, 28)},
        {menu()->nextItem(3), QDate(1996, 2, 29), QDate(1997, 2, 28)},
        {menu()->firstItem(0), QDate(1994, 6, 15), QDate(1994, 6, 1)},
        {menu()->firstItem(1), QDate(1994, 6, 15), QDate(1994, 1, 1)},
        {menu()->lastItem(0), QDate(1994, 6, 15), QDate(1994, 6, 30)},
        {menu()->lastItem(1), QDate(1994, 6, 15), QDate(1994, 12, 31)},
    };
    for (const ItemCase &c : cases) {
        startAt(c.start);
        // trigger acts without opening the menu, so the opening status is absent from the writes.
        c.item->trigger();
        EXPECT_EQ(Globals.CurrentDate, c.expected) << c.item->objectName().toStdString();
        EXPECT_EQ(writes, QStringList({date(c.expected), status("Date Changed by Key or Menu")}))
            << c.item->objectName().toStdString();
    }
}

TEST_F(NavigationTest, CheckItemsFlipOncePerChoice)
{
    QAction *holidays = menu()->item(CalendarMenu::ItemShowHolidays);
    // A choice must flip the check mark exactly once; flipped by both the action and its handler
    // it would end where it began. The mark and the value in Globals have to agree.
    holidays->trigger();
    EXPECT_FALSE(holidays->isChecked());
    EXPECT_FALSE(Globals.ShowHolidays);
    holidays->trigger();
    EXPECT_TRUE(holidays->isChecked());
    EXPECT_TRUE(Globals.ShowHolidays);

    QAction *onTop = menu()->item(CalendarMenu::ItemAlwaysOnTop);
    onTop->trigger();
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_TRUE(Globals.AlwaysOnTop);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(NavigationTest, CloseItemHidesTheWindow)
{
    menu()->item(CalendarMenu::ItemClose)->trigger();
    EXPECT_FALSE(window->isVisible());
    // The window goes at once, and by then no text has been written.
    EXPECT_TRUE(writes.isEmpty());
}
