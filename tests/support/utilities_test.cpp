/*
 * Checks small helpers for paths, dates, window placement, 3-D frames, fonts and help contexts.
 * The tests share no fixture. Some compare plain results with worked numbers, while others build a
 * small form that is never shown and look at its controls or at an image painted from it.
 */
#include "support/frames.h"
#include "settings/filelocations.h"
#include "support/utilities.h"
#include "dialogs/windowhelpers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QImage>
#include <QWidget>

// The argument is passed by reference: the result is returned and also written back, so both are
// compared. An empty path becomes "/", the root.
TEST(AddBackslash, AppendsOneSeparatorAndUpdatesTheCaller)
{
    struct Case
    {
        const char *path;
        const char *expected;
    };
    const Case cases[] = {
        {"/opt/data", "/opt/data/"},
        {"/opt/data/", "/opt/data/"},
        {"", "/"},
        {"/", "/"},
    };
    for (const Case &c : cases) {
        QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(AddBackslash(path), QString::fromUtf8(c.expected)) << c.path;
        EXPECT_EQ(path, QString::fromUtf8(c.expected)) << c.path;
    }
}

TEST(DayClamps, FollowTheCalendar)
{
    struct Case
    {
        int day, month, year, toMonth, feb29;
    };
    // ClampDayToMonth uses the true length of the month in that year. ClampFeb29 gets no year and
    // changes exactly one date, 29 February to 28, even in a leap year; 30 February stays 30 and
    // 31 April stays 31.
    const Case cases[] = {
        // day month year  ClampDayToMonth  ClampFeb29
        {31, 4, 1995, 30, 31}, {29, 2, 1900, 28, 28}, {29, 2, 2000, 29, 28},  {29, 2, 1996, 29, 28},
        {31, 1, 1995, 31, 31}, {29, 3, 1995, 29, 29}, {31, 11, 1995, 30, 31}, {30, 2, 1995, 28, 30},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ClampDayToMonth(c.day, c.month, c.year), c.toMonth) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(ClampFeb29(c.day, c.month), c.feb29) << c.day << "/" << c.month;
    }
}

TEST(IsLeapYear, CenturiesAreLeapOnlyEveryFourHundredYears)
{
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(1996));
    EXPECT_FALSE(IsLeapYear(1995));
}

TEST(CenterForm, PlacesTheWindowAlittleAboveTheMiddle)
{
    // Across, (9600 - 4000) / 2 = 2800. Down, the middle would be (7200 - 3000) / 2 = 2100, and 85
    // percent of it is 1785.
    EXPECT_EQ(CenteredPosition(QSize(9600, 7200), QSize(4000, 3000), 0, 0), QPoint(2800, 1785));
    // The offset moves x by the full 100 but y by only 85, which fits (2100 + 100) * 0.85 = 1870.
    EXPECT_EQ(CenteredPosition(QSize(9600, 7200), QSize(4000, 3000), 100, 100), QPoint(2900, 1870));
}

TEST(Frames, LieOnePixelOutsideTheControl)
{
    FrameLines frame;
    // The control covers x 10 to 24 and y 20 to 33, so the frame runs at x 9 and 25 and y 19 and
    // 34.
    ASSERT_TRUE(FrameFor(FrameStyle::RaisedDkGray, QRect(10, 20, 15, 14), &frame));
    EXPECT_EQ(frame.lines[0], QLine(9, 19, 25, 19)); // top
    EXPECT_EQ(frame.lines[1], QLine(9, 19, 9, 34)); // left
    EXPECT_EQ(frame.lines[2], QLine(9, 34, 25, 34)); // bottom
    EXPECT_EQ(frame.lines[3], QLine(25, 19, 25, 34)); // right
    EXPECT_EQ(frame.topLeft, QColor(Qt::white));
    EXPECT_EQ(frame.bottomRight, QColor(0x80, 0x80, 0x80));

    ASSERT_TRUE(FrameFor(FrameStyle::InsetDkGray, QRect(10, 20, 15, 14), &frame));
    EXPECT_EQ(frame.topLeft, QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(frame.bottomRight, QColor(Qt::white));
    ASSERT_TRUE(FrameFor(FrameStyle::InsetBlack, QRect(10, 20, 15, 14), &frame));
    EXPECT_EQ(frame.topLeft, QColor(Qt::black));
    EXPECT_EQ(frame.bottomRight, QColor(Qt::white));

    // An empty or unknown style yields no frame and returns false.
    EXPECT_FALSE(FrameFor(QString(), QRect(10, 20, 15, 14), &frame));
    EXPECT_FALSE(FrameFor(QStringLiteral("Raised"), QRect(10, 20, 15, 14), &frame));
}

TEST(Frames, Draw3DBordersDrawsOnlyAroundShownTaggedControls)
{
    // The form is never shown, so isVisible() is false for all its controls; drawing has to go by
    // whether a control itself was hidden.
    QWidget form;
    form.resize(60, 40);
    auto *tagged = new QLabel(&form);
    tagged->setGeometry(10, 10, 10, 10);
    SetTag(tagged, FrameStyle::InsetBlack);
    auto *hidden = new QLabel(&form);
    hidden->setGeometry(40, 10, 10, 10);
    SetTag(hidden, FrameStyle::InsetBlack);
    hidden->hide();
    auto *untagged = new QLabel(&form);
    untagged->setGeometry(25, 25, 10, 10);

    QImage surface(60, 40, QImage::Format_RGB32);
    surface.fill(Qt::red);
    QPainter painter(&surface);
    Draw3DBorders(painter, &form);
    painter.end();

    EXPECT_EQ(surface.pixelColor(9, 9), QColor(Qt::black)); // top-left corner of the frame
    // The control ends at x 19, so its right line is at 10 + 10 = 20.
    EXPECT_EQ(surface.pixelColor(20, 15), QColor(Qt::white)); // right edge
    EXPECT_EQ(surface.pixelColor(39, 9), QColor(Qt::red)); // nothing around the hidden one
    EXPECT_EQ(surface.pixelColor(24, 24), QColor(Qt::red)); // nor around the untagged one
}

TEST(ApplyFont, BlankNameChangesNothingAndButtonsKeepTheirSize)
{
    QWidget form;
    auto *label = new QLabel(&form);
    QFont before = label->font();
    before.setFamily(QStringLiteral("Serif"));
    label->setFont(before);

    // A name of blanks only counts as no name.
    ApplyFont(&form, QStringLiteral("   "), 0);
    EXPECT_EQ(label->font().family(), QStringLiteral("Serif"));

    ApplyFont(&form, QStringLiteral("Monospace"), 0);
    // family() returns the name that was asked for, so the font need not be installed.
    EXPECT_EQ(label->font().family(), QStringLiteral("Monospace"));
    // Size 0 means that the present size is kept.
    EXPECT_EQ(label->font().pointSizeF(), before.pointSizeF());
}

TEST(SetHelpContext, ReachesTheWindowAndEveryControl)
{
    QWidget form;
    auto *label = new QLabel(&form);
    // A child of the label, not of the form, so the call has to go down through all levels.
    auto *inner = new QLabel(label);
    SetHelpContext(&form, 1001);
    EXPECT_EQ(HelpContextOf(&form), 1001);
    EXPECT_EQ(HelpContextOf(label), 1001);
    EXPECT_EQ(HelpContextOf(inner), 1001);
}
