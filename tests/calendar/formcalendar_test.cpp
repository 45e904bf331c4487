#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "support/frames.h"
#include "support/state/programstate.h"
#include "platform/widgets3d/sspanel.h"
#include "common/calendarwindow.h"
#include "common/testsupport.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/vbcolor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

namespace {

class CalendarWindow : public TestSupport::CalendarWindowTest
{
protected:
    QString panelCaption(const char *name) const
    {
        return window->findChild<SSPanel *>(QString::fromLatin1(name))->caption();
    }

    bool looksSelected(int index) const
    {
        DayBox *cell = window->dayBox(index);
        return cell->font().bold() && TagOf(cell) == FrameStyle::InsetDkGray
            && cell->palette().color(QPalette::Window) == VbColor::toColor(VbColor::Highlight);
    }

    bool looksNormal(int index) const
    {
        DayBox *cell = window->dayBox(index);
        return !cell->font().bold() && TagOf(cell) == FrameStyle::RaisedDkGray
            && cell->palette().color(QPalette::Window) == QColor(0xC0, 0xC0, 0xC0)
            && cell->palette().color(QPalette::WindowText) == QColor(Qt::black);
    }
};

} // namespace

TEST_F(CalendarWindow, OpensOnTodaysMonthWithTodayHighlighted)
{
    open(QDate(1994, 6, 1)); // a Wednesday: day 1 is in cell 4

    EXPECT_EQ(window->windowTitle(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(panelCaption("Panel3DMonth"), QStringLiteral("June"));
    EXPECT_EQ(panelCaption("Panel3DYear"), QStringLiteral("1994"));
    EXPECT_EQ(window->firstBox(), 4);
    EXPECT_EQ(window->daysInMonth(), 30);
    EXPECT_EQ(window->selectedBox(), 4);
    EXPECT_TRUE(looksSelected(4));

    const QStringList headings = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(window->dayName(i)->text(), headings[i - 1]);
        EXPECT_TRUE(window->dayName(i)->isVisible());
    }
    for (int i = 1; i <= 41; ++i) {
        DayBox *cell = window->dayBox(i);
        const bool inMonth = i >= 4 && i <= 33;
        EXPECT_EQ(cell->text(), inMonth ? QString::number(i - 3) : QString()) << "cell " << i;
        EXPECT_EQ(cell->isEnabled(), inMonth) << "cell " << i;
    }
}

TEST_F(CalendarWindow, DotButtonCoversCellFortyTwo)
{
    open(QDate(1994, 6, 1));
    DayBox *last = window->dayBox(42);
    SSPanel *dot = window->dotButton();
    EXPECT_FALSE(last->isVisible());
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(dot->caption(), QStringLiteral("..."));
    EXPECT_TRUE(dot->geometry().contains(last->geometry()));
}

TEST_F(CalendarWindow, WindowHasTheDesignSize)
{
    open(QDate(1994, 6, 1));
    EXPECT_EQ(window->frameGeometry().size(), QSize(Twips::toPixelsX(1910), Twips::toPixelsY(2630)));
}

TEST_F(CalendarWindow, HighlightMovesWithinTheMonthAndLeavesTheRestAlone)
{
    open(QDate(1994, 6, 1));
    window->MoveBy(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("6/2/1994"));
    EXPECT_EQ(window->selectedBox(), 5);
    EXPECT_TRUE(looksSelected(5));
    EXPECT_TRUE(looksNormal(4));
    EXPECT_EQ(panelCaption("Panel3DMonth"), QStringLiteral("June"));
    EXPECT_EQ(window->dayBox(4)->text(), QStringLiteral("1"));
}

TEST_F(CalendarWindow, HighlightFollowsIntoTheNextMonth)
{
    open(QDate(1994, 7, 31)); // cell 36 of July 1994
    ASSERT_EQ(window->selectedBox(), 36);
    window->NextMonth(); // 31 August 1994, a Wednesday: cell 32

    EXPECT_EQ(window->windowTitle(), QStringLiteral("8/31/1994"));
    EXPECT_EQ(panelCaption("Panel3DMonth"), QStringLiteral("August"));
    EXPECT_EQ(window->selectedBox(), 32);
    EXPECT_TRUE(looksSelected(32));
    // The old highlight lies outside August now: blank, disabled and back to normal.
    EXPECT_TRUE(looksNormal(36));
    EXPECT_EQ(window->dayBox(36)->text(), QString());
    EXPECT_FALSE(window->dayBox(36)->isEnabled());
}

TEST_F(CalendarWindow, StepsBeyondTheLastSupportedDateAreRefused)
{
    open(QDate(9999, 12, 31));
    window->MoveBy(1);
    window->NextMonth();
    window->NextYear();
    EXPECT_EQ(Globals.CurrentDate, QDate(9999, 12, 31));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("12/31/9999"));
}

TEST_F(CalendarWindow, RepaintDrawsRaisedAndInsetFrames)
{
    open(QDate(1994, 6, 1));
    const QImage image = window->grab().toImage();
    const QRect selected = window->dayBox(4)->geometry();
    const QRect normal = window->dayBox(5)->geometry();
    const QColor grey(0x80, 0x80, 0x80);
    EXPECT_EQ(image.pixelColor(selected.left() - 1, selected.top() - 1), grey);
    EXPECT_EQ(image.pixelColor(selected.right() + 1, selected.bottom() + 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(normal.left() - 1, normal.top() - 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(normal.right() + 1, normal.bottom() + 1), grey);
}
