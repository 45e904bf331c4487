/*
 * Drives the month window with the mouse and checks what a press, a release and a double-click do
 * to the current date. Each test sets a start date through the fixture, sends the events, then
 * compares Globals.CurrentDate with the expected day and writes with the expected messages. The
 * order in writes matters: a skip button reports its status before the date, a click on a day the
 * date before its status. Cells are numbered from 1, and day d of a month lies in cell d +
 * firstBox() - 1.
 */
#include "navigationfixture.h"

#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "calendar/month/monthgrid.h"
#include "calendar/controls/skipimage.h"

#include <QWindow>

namespace {

struct SkipCase
{
    const char *button;
    SkipImage::Direction direction;
    const char *status;
    // A day missing from the target month becomes that month's last day: 31 March goes back to 29
    // February, as 1996 is a leap year, and forward to 30 April.
    QDate expected;
};

// From 31 March 1996.
const SkipCase SkipCases[] = {
    {"ImageSkipBackMonth", SkipImage::Back, "Prior Month Button Clicked", QDate(1996, 2, 29)},
    {"ImageSkipForwardMonth", SkipImage::Forward, "Next Month Button Clicked", QDate(1996, 4, 30)},
    {"ImageSkipBackYear", SkipImage::Back, "Prior Year Button Clicked", QDate(1995, 3, 31)},
    {"ImageSkipForwardYear", SkipImage::Forward, "Next Year Button Clicked", QDate(1997, 3, 31)},
};

} // namespace

// Pressed picture while held; on release the status comes before the date change.
TEST_F(NavigationTest, SkipButtonsStepOnRelease)
{
    // Every round sets the start date again, and writes must be empty once more by the time the
    // button is pressed.
    for (const SkipCase &c : SkipCases) {
        SCOPED_TRACE(c.button);
        startAt(QDate(1996, 3, 31));
        auto *image = window->findChild<SkipImage *>(QString::fromLatin1(c.button));
        ASSERT_TRUE(image);
        // Compares the pixels as images, since QPixmap has no equality operator.
        const auto shows = [image, &c](bool pressed) {
            return image->pixmap().toImage() == SkipImage::picture(c.direction, pressed).toImage();
        };
        EXPECT_TRUE(shows(false));

        QTest::mousePress(image, Qt::LeftButton);
        EXPECT_TRUE(shows(true));
        // Pressing changes the picture only; the step waits for the release.
        EXPECT_TRUE(writes.isEmpty());
        QTest::mouseRelease(image, Qt::LeftButton);
        EXPECT_TRUE(shows(false));
        EXPECT_EQ(Globals.CurrentDate, c.expected);
        EXPECT_EQ(writes, QStringList({status(c.status), date(c.expected)}));
    }
}

TEST_F(NavigationTest, SkipButtonStepsWhenReleasedElsewhere)
{
    startAt(QDate(1994, 6, 15));
    auto *image = window->findChild<SkipImage *>("ImageSkipForwardMonth");
    // Through the window system, so that the press grabs the mouse as a real one does.
    QWindow *screenWindow = window->windowHandle();
    // The event goes to the whole window, so the button's centre is first converted to window
    // coordinates. The right button is used here and must step just as the left one does.
    QTest::mousePress(screenWindow, Qt::RightButton, {}, image->mapTo(window.get(), image->rect().center()));
    EXPECT_TRUE(image->isPressedLook());
    // Far off the button, over a day cell of the grid.
    const QPoint elsewhere = window->dayBox(30)->geometry().center();
    QTest::mouseMove(screenWindow, elsewhere);
    QTest::mouseRelease(screenWindow, Qt::RightButton, {}, elsewhere);

    // The release happens over day 27 (cell 30 with day 1 in cell 4), yet it belongs to the button
    // that was pressed. The month steps and day 27 is not selected.
    EXPECT_FALSE(image->isPressedLook());
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 7, 15));
    EXPECT_EQ(writes, QStringList({status("Next Month Button Clicked"), date(QDate(1994, 7, 15))}));
}

TEST_F(NavigationTest, PressOnAnotherDaySelectsIt)
{
    startAt(QDate(1994, 6, 15));
    // June 1994 starts on a Wednesday: day 20 is in cell 20 + 4 - 1.
    ASSERT_EQ(window->firstBox(), 4);
    DayBox *cell = window->dayBox(23);
    QTest::mouseClick(cell, Qt::LeftButton);

    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 20));
    EXPECT_EQ(window->selectedBox(), 23);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("6/20/1994"));
    EXPECT_EQ(writes, QStringList({QStringLiteral("date: 6/20/1994"), status("Date Changed by Mouse Click")}));
    // The highlight has to leave the old day, the 15th in cell 18, as well as reach the new one.
    EXPECT_EQ(Painted(window->dayBox(18)).bold, false);
    EXPECT_EQ(Painted(cell).bold, true);
}

TEST_F(NavigationTest, PressOnTheHighlightedDayDoesNothing)
{
    startAt(QDate(1994, 6, 15));
    QTest::mouseClick(window->dayBox(window->selectedBox()), Qt::LeftButton);
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 15));
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(NavigationTest, PressOnACellOutsideTheMonthDoesNothing)
{
    startAt(QDate(1994, 6, 15));
    // The 30 days of June 1994 fill cells 4 to 33, so 3 and 34 are the cells next to the month on
    // either side.
    for (int index : {1, 3, 34, 41}) {
        DayBox *cell = window->dayBox(index);
        ASSERT_FALSE(cell->isEnabled()) << index;
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseDClick(cell, Qt::LeftButton);
    }
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 15));
    EXPECT_EQ(window->selectedBox(), 18);
    EXPECT_TRUE(writes.isEmpty());
}

// The double-click's first press selects the day; the schedule it then opens is not there yet.
TEST_F(NavigationTest, DoubleClickSelectsThenOpensTheDay)
{
    startAt(QDate(1994, 6, 15));
    // Day 7 is in cell 7 + 4 - 1 = 10.
    const QPoint day7 = window->dayBox(10)->geometry().center();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, day7);
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 7));
    // One date and one status only: the second press falls on the day already highlighted and
    // writes nothing.
    EXPECT_EQ(writes, QStringList({date(QDate(1994, 6, 7)), status("Date Changed by Mouse Click")}));
    EXPECT_TRUE(window->isVisible());
}
