/*
 * Sends single key presses to the calendar window and checks the date, title, highlighted day and
 * the texts recorded in writes. A table of cases drives one parameterised test: it starts at a
 * row's date, sends the row's key once and compares the outcome. The remaining tests cover keys
 * whose main effect is not a move: Escape, Enter, the Show Holidays and Always on Top switches,
 * and the About box. Since writes is compared as a whole list, a surplus, repeated or reordered
 * entry fails a test just as a lacking one does.
 */
#include "navigationfixture.h"

#include "platform/screen/staysontop.h"

#include <QAction>
#include <QMenu>

namespace {

// Notes that the window was hidden at some point.
class HideWatcher : public QObject
{
public:
    // The flag is borrowed and only ever set to true, so the caller clears it first and keeps it
    // alive longer than the watcher.
    explicit HideWatcher(bool *hidden)
        : m_hidden(hidden)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The flag latches, so a hide that is followed by a show before the test looks again is
        // still noticed.
        if (event->type() == QEvent::Hide)
            *m_hidden = true;
        // False passes the event on, so the window still handles its own hiding.
        return false;
    }

private:
    bool *m_hidden;
};

// These strings stand above the table because KeyCases copies them during static initialisation,
// which runs in order of definition within one source file.
const QString ByKey = QStringLiteral("Date Changed by Key or Menu");
const QString PopupOpened = QStringLiteral("Popup Menu Activated");
// Rows with this value expect no status entry at all, not an empty one.
const QString NoStatus;

struct KeyCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    Qt::Key key;
    // The text the key event carries, given apart from the key code so that "T" and "t" can be
    // sent with the same Qt::Key_T.
    const char *text;
    Qt::KeyboardModifiers modifiers;
    QDate start;
    // Equal to start when the key must not move the date. Moves by month or year clamp to the
    // target month's last day: PageUp goes forward, so 31 January 1994 expects 28 February 1994.
    QDate expected;
    QString status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// failures then show the row's name instead of raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Keypad = Qt::KeypadModifier;

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Today is pinned to 1 June 1994.
const KeyCase KeyCases[] = {
    // name                       key              text  modifiers     start          expected       status
    {"T_upper_case", Qt::Key_T, "T", None, d(1994, 6, 15), d(1994, 6, 1), ByKey},
    {"t_lower_case", Qt::Key_T, "t", None, d(1994, 6, 15), d(1994, 6, 1), ByKey},
    {"T_from_another_year", Qt::Key_T, "t", None, d(2001, 12, 9), d(1994, 6, 1), ByKey},
    {"Shift_T", Qt::Key_T, "T", Shift, d(1994, 7, 4), d(1994, 6, 1), ByKey},
    {"T_on_today_still_reports", Qt::Key_T, "t", None, d(1994, 6, 1), d(1994, 6, 1), ByKey},
    {"Up_from_the_3rd", Qt::Key_Up, "", None, d(1994, 6, 3), d(1994, 5, 27), ByKey},
    {"Shift_Up", Qt::Key_Up, "", Shift, d(1994, 6, 20), d(1994, 6, 13), ByKey},
    {"Down_from_28_Feb_1995", Qt::Key_Down, "", None, d(1995, 2, 28), d(1995, 3, 7), ByKey},
    {"Ctrl_Down", Qt::Key_Down, "", Ctrl, d(1994, 6, 1), d(1994, 6, 8), ByKey},
    {"Left_on_the_1st", Qt::Key_Left, "", None, d(1994, 6, 1), d(1994, 5, 31), ByKey},
    {"Left_on_1_January", Qt::Key_Left, "", Alt, d(1994, 1, 1), d(1993, 12, 31), ByKey},
    {"Right_on_the_last_day", Qt::Key_Right, "", None, d(1994, 6, 30), d(1994, 7, 1), ByKey},
    {"Keypad_Right", Qt::Key_Right, "", Keypad, d(1994, 6, 10), d(1994, 6, 11), ByKey},
    {"Home_first_of_month", Qt::Key_Home, "", None, d(1994, 6, 15), d(1994, 6, 1), ByKey},
    {"Home_on_the_1st_reports", Qt::Key_Home, "", None, d(1994, 6, 1), d(1994, 6, 1), ByKey},
    {"Shift_Home_1_January", Qt::Key_Home, "", Shift, d(1994, 6, 15), d(1994, 1, 1), ByKey},
    {"Ctrl_Home_1_January", Qt::Key_Home, "", Ctrl, d(1994, 6, 15), d(1994, 1, 1), ByKey},
    {"Alt_Home_1_January", Qt::Key_Home, "", Alt, d(1994, 6, 15), d(1994, 1, 1), ByKey},
    {"End_last_of_February", Qt::Key_End, "", None, d(1994, 2, 10), d(1994, 2, 28), ByKey},
    {"End_last_of_leap_February", Qt::Key_End, "", None, d(1996, 2, 1), d(1996, 2, 29), ByKey},
    {"Shift_End_31_December", Qt::Key_End, "", Shift, d(1994, 6, 15), d(1994, 12, 31), ByKey},
    {"Ctrl_End_31_December", Qt::Key_End, "", Ctrl, d(1994, 6, 15), d(1994, 12, 31), ByKey},
    {"Alt_End_31_December", Qt::Key_End, "", Alt, d(1994, 6, 15), d(1994, 12, 31), ByKey},
    {"PageUp_next_month_clamped", Qt::Key_PageUp, "", None, d(1994, 1, 31), d(1994, 2, 28), ByKey},
    {"PageUp_over_the_year_end", Qt::Key_PageUp, "", None, d(1994, 12, 31), d(1995, 1, 31), ByKey},
    {"Shift_PageUp_next_year", Qt::Key_PageUp, "", Shift, d(1996, 2, 29), d(1997, 2, 28), ByKey},
    {"Ctrl_PageUp_next_year", Qt::Key_PageUp, "", Ctrl, d(1994, 6, 15), d(1995, 6, 15), ByKey},
    {"PageDown_previous_month", Qt::Key_PageDown, "", None, d(1994, 3, 31), d(1994, 2, 28), ByKey},
    {"PageDown_over_the_year", Qt::Key_PageDown, "", None, d(1994, 1, 1), d(1993, 12, 1), ByKey},
    {"Shift_PageDown_prev_year", Qt::Key_PageDown, "", Shift, d(1994, 6, 15), d(1993, 6, 15), ByKey},
    {"Alt_PageDown_prev_year", Qt::Key_PageDown, "", Alt, d(1996, 2, 29), d(1995, 2, 28), ByKey},
    {"Period_opens_menu", Qt::Key_Period, ".", None, d(1994, 6, 15), d(1994, 6, 15), PopupOpened},
    {"Shift_period_opens_menu", Qt::Key_Greater, ">", Shift, d(1994, 6, 15), d(1994, 6, 15), PopupOpened},
    {"Keypad_decimal_nothing", Qt::Key_Period, ".", Keypad, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"S_select_date", Qt::Key_S, "s", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"Shift_S_select_date", Qt::Key_S, "S", Shift, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"H_holiday_schedule", Qt::Key_H, "h", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"Ctrl_H_show_holidays", Qt::Key_H, "", Ctrl, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"Shift_A_always_on_top", Qt::Key_A, "A", Shift, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"F1_help", Qt::Key_F1, "", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"c_center", Qt::Key_C, "c", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"R_reset_location", Qt::Key_R, "R", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"X_does_nothing", Qt::Key_X, "x", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"Space_does_nothing", Qt::Key_Space, " ", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
    {"Comma_does_nothing", Qt::Key_Comma, ",", None, d(1994, 6, 15), d(1994, 6, 15), NoStatus},
};

// Adds the parameter to the shared fixture here, so that the plain TEST_F tests below can use
// NavigationTest without one.
class KeyTable : public NavigationTest, public ::testing::WithParamInterface<KeyCase>
{};

} // namespace

// A linked program receives the new date first, then the status text.
TEST_P(KeyTable, MovesTheDateAndReportsIt)
{
    const KeyCase &c = GetParam();
    startAt(c.start);
    // keyClick would derive the text from the key code; sendKeyEvent takes the row's own text.
    // Click sends both press and release.
    QTest::sendKeyEvent(QTest::Click, window.get(), c.key, QString::fromLatin1(c.text), c.modifiers);

    EXPECT_EQ(Globals.CurrentDate, c.expected);
    QStringList expected;
    // A key that lands on the same day writes no date: Home on 1 June expects the status alone,
    // while Up from 3 June expects 27 May and then the status.
    if (c.expected != c.start)
        expected << date(c.expected);
    if (!c.status.isEmpty())
        expected << status(c.status);
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(window->windowTitle(), DateText::shortDate(c.expected));
    // The highlight is checked through the day number its box shows, so a box left over from the
    // old month's layout fails.
    EXPECT_EQ(window->dayBox(window->selectedBox())->text(), QString::number(c.expected.day()));
}

INSTANTIATE_TEST_SUITE_P(Calendar, KeyTable, ::testing::ValuesIn(KeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NavigationTest, EscHidesAtOnceWithoutStatus)
{
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(writes.isEmpty());
}

// The date is published at each press although it has not changed, so Return and the keypad's
// Enter leave two identical entries.
TEST_F(NavigationTest, EnterPublishesTheDateWithoutStatus)
{
    startAt(QDate(1994, 6, 15));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(writes, QStringList({QStringLiteral("date: 6/15/1994"), QStringLiteral("date: 6/15/1994")}));
}

// The menu shows Ctrl+H and Ctrl+A, but only the window's key handler acts on them.
TEST_F(NavigationTest, CtrlShortcutsActOnce)
{
    QAction *holidays = menu()->item(CalendarMenu::ItemShowHolidays);
    QAction *onTop = menu()->item(CalendarMenu::ItemAlwaysOnTop);
    ASSERT_TRUE(Globals.ShowHolidays);
    ASSERT_TRUE(holidays->isChecked());

    // One press must flip the switch exactly once: if the menu action fired as well, the second
    // flip would restore the old value and these checks would fail.
    QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(Globals.ShowHolidays);
    EXPECT_FALSE(holidays->isChecked());
    QTest::keyClick(window.get(), Qt::Key_H, Qt::ShiftModifier);
    EXPECT_TRUE(Globals.ShowHolidays);
    EXPECT_TRUE(holidays->isChecked());

    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Globals.AlwaysOnTop);
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(Globals.AlwaysOnTop);
    EXPECT_FALSE(onTop->isChecked());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(NavigationTest, AlwaysOnTopKeepsPlaceAndActivation)
{
    const QRect before = window->frameGeometry();
    const bool wasActive = window->isActiveWindow();
    const WId native = window->winId();
    // Entries from before the toggle are dropped, so the final check on writes concerns the toggle
    // alone.
    writes.clear();

    QTest::keyClick(window.get(), Qt::Key_A, Qt::ShiftModifier);
    // Lets events posted by the toggle run first, so a delayed move, hide or redisplay would be
    // seen by the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->frameGeometry(), before);
    EXPECT_TRUE(window->isVisible());
    // Compared with the earlier state rather than with true, so the test also holds where the
    // window was not active to begin with.
    EXPECT_EQ(window->isActiveWindow(), wasActive);
    // The same native window: nothing was hidden, re-created or shown anew.
    EXPECT_EQ(window->winId(), native);
    // No fresh activation, so no redisplay from the link either.
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(NavigationTest, AboutHidesAndShowsTheWindowAgain)
{
    startAt(QDate(1994, 6, 15));
    bool hidden = false;
    // Declared after the flag and so destroyed before it; Qt drops the event filter when the
    // watcher goes.
    HideWatcher watcher(&hidden);
    window->installEventFilter(&watcher);
    QTest::keyClick(window.get(), Qt::Key_A);
    // Hide and show both happen before keyClick returns, so visibility alone could not prove that
    // the window was ever hidden.
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(window->isVisible());
    // Back from the About box, the calendar redisplays the date its link holds.
    ASSERT_TRUE(TestSupport::waitFor([this] { return writes.size() >= 2; }, 2000));
    // A redisplay from the link writes its status first and the date second, the reverse of a move
    // by key.
    EXPECT_EQ(writes, QStringList({status(QStringLiteral("Date From Link: 6/15/1994")), date(QDate(1994, 6, 15))}));
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 15));
}
