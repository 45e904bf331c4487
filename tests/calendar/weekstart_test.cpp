// The first day of the week and the week numbers, through the real window.
#include "navigationfixture.h"

#include "calendar/calendarsettings.h"
#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "support/inisettings.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QFile>

namespace {

// Each test writes settings text, builds a window from it through openWith, and then checks what
// that window shows. The two readers below take labels by their place on the grid, so a shifted
// column or row shows up in their result.
class WeekStartTest : public TestSupport::CalendarWindowTest
{
protected:
    void TearDown() override
    {
        // Help is closed while the calendar window still exists, because the base TearDown
        // destroys that window.
        CloseHelp();
        CalendarWindowTest::TearDown();
    }

    // A window made from a settings file holding these lines of section Calendar.
    void openWith(const QByteArray &calendarLines, const QDate &today = Today)
    {
        // The old window goes first, so a second openWith in one test does not reset the program
        // state under a live window. The settings file must come after reset, which gives the test
        // a settings directory of its own, and before make and show, which bring up the window
        // meant to use it.
        window.reset();
        reset(today);
        QFile file(SettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each line passed in must end with its own newline. An empty argument leaves a section
        // without entries, which is how the tests get the defaults.
        file.write("[Calendar]\n" + calendarLines);
        file.close();
        make();
        show();
    }

    // Columns count from 1 at the left, so a Sunday-first grid reads "SuMoTuWeThFrSa".
    [[nodiscard]] QString headings() const
    {
        QString text;
        for (int i = 1; i <= 7; ++i)
            text += window->dayName(i)->text();
        return text;
    }

    // Needs a window opened with Week Numbers=True, as weekNumber gives null without the column.
    // The list runs from the top row down and keeps an empty string for a row without a number.
    [[nodiscard]] QStringList weekNumbers() const
    {
        QStringList numbers;
        for (int row = 1; row <= 6; ++row)
            numbers << window->weekNumber(row)->text();
        return numbers;
    }
};

TEST_F(WeekStartTest, MondayFirstMovesHeadingsCellsAndColumnNames)
{
    openWith("First Day of Week=Monday\n");
    EXPECT_EQ(headings(), QStringLiteral("MoTuWeThFrSaSu"));
    EXPECT_EQ(window->dayName(1)->accessibleName(), QStringLiteral("Monday"));
    EXPECT_EQ(window->dayName(7)->accessibleName(), QStringLiteral("Sunday"));
    // Wednesday 1 June 1994 in the third column; the week keys keep their column.
    EXPECT_EQ(window->firstBox(), 3);
    EXPECT_EQ(window->selectedBox(), 3);
    // A day's box is firstBox + day - 1, so 28 June is in 3 + 27 = 30.
    EXPECT_EQ(window->dayBox(30)->text(), QStringLiteral("28"));
    // Down moves a whole week: 1 June becomes 8 June, and box 3 becomes 3 + 7 = 10.
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 8));
    EXPECT_EQ(window->selectedBox(), 10);
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 5, 25));
    // 25 May is in box 7 + 24 = 31.
    EXPECT_EQ(window->selectedBox(), 31); // May 1994 starts on a Sunday: its last column.
    EXPECT_EQ(window->firstBox(), 7);

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window.get());
    for (int i = 0; table && i < table->childCount(); ++i) {
        if (QAccessibleTableInterface *grid = table->child(i)->tableInterface()) {
            // The accessible table counts its columns from 0, dayName from 1.
            EXPECT_EQ(grid->columnDescription(0), QStringLiteral("Monday"));
            EXPECT_EQ(grid->columnDescription(6), QStringLiteral("Sunday"));
        }
    }
}

TEST_F(WeekStartTest, UnknownValueKeepsTheSundayGridWithoutNumbers)
{
    // Neither value is one the settings know: "Mon" is not taken as short for "Monday". With
    // Sunday first, Wednesday 1 June falls in column 4.
    openWith("First Day of Week=Mon\nWeek Numbers=Maybe\n");
    EXPECT_EQ(headings(), QStringLiteral("SuMoTuWeThFrSa"));
    EXPECT_EQ(window->firstBox(), 4);
    EXPECT_EQ(window->weekNumber(1), nullptr);
}

struct NumbersCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char *name;
    const char *firstDay;
    const char *headings;
    // Six entries, top row first. With Monday first, January 2021 fills boxes 5 to 35, so the
    // sixth row is empty. With Sunday first it ends in box 36, and that row's Monday, 1 February,
    // is in ISO week 5.
    QStringList numbers;
};

// January 2021 starts on a Friday; 1 January is in ISO week 53 of 2020, and in
// the first week of 2021 in the United States' count.
const NumbersCase NumbersCases[] = {
    {"SundayRowsShowTheirMondaysIsoWeek", "Sunday", "SuMoTuWeThFrSa", {"53", "1", "2", "3", "4", "5"}},
    {"MondayRowsShowIsoWeeks", "Monday", "MoTuWeThFrSaSu", {"53", "1", "2", "3", "4", ""}},
    {"LocaleRowsCountTheLocalesWay", "Locale", "SuMoTuWeThFrSa", {"1", "2", "3", "4", "5", "6"}},
};

class WeekNumbersTest : public WeekStartTest, public testing::WithParamInterface<NumbersCase>
{};

TEST_P(WeekNumbersTest, ColumnLeftOfTheGrid)
{
    const NumbersCase &c = GetParam();
    // The tests' locale is en_US: Sunday first, the week of 1 January is week 1.
    openWith(QByteArray("First Day of Week=") + c.firstDay + "\nWeek Numbers=True\n", QDate(2021, 1, 15));
    EXPECT_EQ(headings(), QString::fromLatin1(c.headings));
    EXPECT_EQ(weekNumbers(), c.numbers);
    // Leaving the month renumbers the rows: February 2021 starts on a Monday.
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    // February's rows start at 5 or 6, so a 53 here would be left over from January.
    EXPECT_FALSE(weekNumbers().contains(QStringLiteral("53")));
}

INSTANTIATE_TEST_SUITE_P(WeekStart, WeekNumbersTest, testing::ValuesIn(NumbersCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WeekStartTest, WeekColumnWidensTheWindowByOneColumnAndKeepsTheCells)
{
    openWith("");
    // The measurements are kept as plain values, since the next openWith destroys the window they
    // come from.
    const int plainWidth = window->frameGeometry().width();
    const QSize cell = window->dayBox(1)->size();
    const QRect month = window->findChild<QWidget *>(QStringLiteral("Panel3DMonth"))->geometry();
    // The pitch is the step from one column to the next, any gap between boxes included.
    const int pitch = window->dayBox(2)->x() - window->dayBox(1)->x();

    openWith("Week Numbers=True\n");
    DayBox *number = window->weekNumber(1);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(window->dayBox(1)->size(), cell);
    EXPECT_EQ(window->dayBox(2)->x() - window->dayBox(1)->x(), pitch);
    EXPECT_EQ(window->dayBox(1)->x() - number->x(), pitch);
    EXPECT_EQ(number->y(), window->dayBox(1)->y());
    EXPECT_GE(number->x(), 0);
    // One pitch wider, give or take the rounding of twips to pixels.
    EXPECT_NEAR(window->frameGeometry().width() - plainWidth, pitch, 1);
    // Looked up again because this is a new window with a new panel.
    const QRect movedMonth = window->findChild<QWidget *>(QStringLiteral("Panel3DMonth"))->geometry();
    EXPECT_EQ(movedMonth.size(), month.size());
    EXPECT_NEAR(movedMonth.x() - month.x(), pitch, 1);
}

TEST_F(WeekStartTest, MenuItemTogglesMondayAndTheSettingIsSaved)
{
    openWith("");
    QAction *item = menu()->item(CalendarMenu::ItemMondayFirst);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(headings(), QStringLiteral("MoTuWeThFrSaSu"));
    // The same day stays highlighted, in its new cell; nothing goes to the link.
    EXPECT_EQ(*Globals.CurrentDate, Today);
    // With Monday first, Wednesday moves from box 4 to box 3, and box 4 now holds 2 June.
    EXPECT_EQ(window->selectedBox(), 3);
    EXPECT_TRUE(Painted(window->dayBox(3)).bold);
    EXPECT_EQ(window->dayBox(4)->text(), QStringLiteral("2"));
    EXPECT_TRUE(writes.isEmpty()) << writes.join(QLatin1Char('|')).toStdString();

    SaveCalendarSettings(QPoint(3150, 1590));
    QString stored;
    // Reading the file itself shows that the choice was stored and not just held in memory.
    ASSERT_TRUE(
        ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("First Day of Week"), stored, SettingsFilePath()));
    EXPECT_EQ(stored, QStringLiteral("Monday"));

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(headings(), QStringLiteral("SuMoTuWeThFrSa"));
    EXPECT_EQ(window->selectedBox(), 4);
    SaveCalendarSettings(QPoint(3150, 1590));
    ASSERT_TRUE(
        ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("First Day of Week"), stored, SettingsFilePath()));
    // Sunday is written out here because the file already holds Monday, which would otherwise come
    // back at the next start.
    EXPECT_EQ(stored, QStringLiteral("Sunday"));
}

TEST_F(WeekStartTest, SundayIsNotWrittenIntoAFileThatNeverChoseADay)
{
    openWith("");
    SaveCalendarSettings(QPoint(3150, 1590));
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.contains("First Day of Week"));
    EXPECT_FALSE(written.contains("Week Numbers"));
}

// The column has a heading, shows no box in a row without a day of the month,
// and its cells are painted unlike a marked holiday.
TEST_F(WeekStartTest, WeekColumnHasAHeadingAndNoEmptyBoxes)
{
    // June 1994 fills five rows, July 1994 six.
    openWith("Week Numbers=True\n");
    ASSERT_NE(window->weekNumber(0), nullptr);
    EXPECT_TRUE(window->weekNumber(0)->isVisible());
    EXPECT_EQ(window->weekNumber(0)->text(), QStringLiteral("Wk"));
    EXPECT_EQ(window->weekNumber(0)->y(), window->dayName(1)->y());
    EXPECT_EQ(weekNumbers(), (QStringList{"22", "23", "24", "25", "26", ""}));
    EXPECT_TRUE(window->weekNumber(5)->isVisible());
    EXPECT_FALSE(window->weekNumber(6)->isVisible());
    EXPECT_FALSE(HasHolidayColours(window->weekNumber(1)));
    // The next month has six rows again.
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_TRUE(window->weekNumber(6)->isVisible());
}

TEST_F(WeekStartTest, MenuItemTurnsTheWeekColumnOnAndOffAndTheSettingIsSaved)
{
    openWith("Week Numbers=True\n");
    const QRect wide = window->frameGeometry();
    const QRect firstCell = window->dayBox(1)->geometry();
    const QRect firstNumber = window->weekNumber(1)->geometry();
    openWith("");
    const QRect narrow = window->frameGeometry();
    QAction *item = menu()->item(CalendarMenu::ItemWeekNumbers);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(item->isChecked());
    ASSERT_NE(window->weekNumber(1), nullptr);
    // As the window a file with the column opens: as wide, the cells in the same places.
    EXPECT_EQ(window->frameGeometry().size(), wide.size());
    EXPECT_EQ(window->frameGeometry().topLeft(), narrow.topLeft());
    EXPECT_EQ(window->dayBox(1)->geometry(), firstCell);
    EXPECT_EQ(window->weekNumber(1)->geometry(), firstNumber);
    EXPECT_EQ(weekNumbers().first(), QStringLiteral("22"));
    SaveCalendarSettings(QPoint(3150, 1590));
    QString stored;
    ASSERT_TRUE(ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("Week Numbers"), stored, SettingsFilePath()));
    EXPECT_EQ(stored, QStringLiteral("True"));

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(window->weekNumber(1), nullptr);
    EXPECT_EQ(window->frameGeometry(), narrow);
    SaveCalendarSettings(QPoint(3150, 1590));
    ASSERT_TRUE(ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("Week Numbers"), stored, SettingsFilePath()));
    EXPECT_EQ(stored, QStringLiteral("False"));
}

} // namespace
