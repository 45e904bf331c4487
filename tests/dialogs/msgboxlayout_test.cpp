#include "dialogs/messageicons.h"
#include "dialogs/msgboxlayout.h"
#include "dialogs/windowdrawing.h"
#include "dialogs/windowhelpers.h"

#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

using namespace MsgBoxLayout;

TEST(MsgBoxLayout, TitleWidthCountsAtMost78Characters)
{
    EXPECT_EQ(TitleMinimumWidth(105, 100), 78 * 105);
    EXPECT_EQ(TitleMinimumWidth(105, 10), 1050);
    EXPECT_EQ(TitleMinimumWidth(105, 0), 0);
}

TEST(MsgBoxLayout, LongMessageWrapsAtSixTenthsOfTheScreen)
{
    EXPECT_EQ(MessageWidth(30000, 19200), 11520);
    EXPECT_EQ(MessageWidth(11520, 19200), 11520);
    EXPECT_EQ(MessageWidth(2000, 19200), 2000);
}

TEST(MsgBoxLayout, FormSizeKeepsItsMinimums)
{
    // A short message: the box keeps 5000 x 2000.
    EXPECT_EQ(FormSize(510, QSize(1000, 195), 405, 0), QSize(5000, 2000));
    // Margins of twice the icon width on both sides, or 500 without an icon.
    EXPECT_EQ(FormSize(510, QSize(6000, 195), 405, 0).width(), 2 * 1020 + 6000 + 100);
    EXPECT_EQ(FormSize(0, QSize(6000, 195), 405, 0).width(), 2 * 500 + 6000 + 100);
    // A long title widens the box; a tall message makes it taller.
    EXPECT_EQ(FormSize(510, QSize(1000, 195), 405, 8190).width(), 8190);
    EXPECT_EQ(FormSize(510, QSize(1000, 1950), 405, 0).height(), 1950 + 405 + 150 + 800);
}

TEST(MsgBoxLayout, LabelAndIconAreCentred)
{
    const QPoint label = LabelPosition(QSize(5000, 2000), QSize(3000, 195), 405);
    EXPECT_EQ(label, QPoint(1000, 625));
    // The icon sits in the middle of the margin, on the message's middle...
    EXPECT_EQ(IconPosition(QRect(2000, 600, 3000, 900), QSize(510, 510), 150), QPoint(745, 795));
    // ...but never above its design top.
    EXPECT_EQ(IconPosition(QRect(2000, 100, 3000, 195), QSize(510, 510), 150), QPoint(745, 150));
}

TEST(MsgBoxLayout, ButtonsOnTheMinimumForm)
{
    const QSize inner(5000, 2000);
    const int top = 1483; // 2000 - 405 - 112.5, rounded
    const auto one = ButtonRects(1, inner, 405);
    EXPECT_EQ(one[0], QRect(1900, top, 1200, 405));

    // Two buttons keep 1200 with a gap of a tenth of the width.
    const auto two = ButtonRects(2, inner, 405);
    EXPECT_EQ(two[0], QRect(2500 - 1200 - 250, top, 1200, 405));
    EXPECT_EQ(two[1], QRect(2750, top, 1200, 405));

    // Three buttons do not fit at 1200 with gaps of 250: each is a third less two gaps.
    const auto three = ButtonRects(3, inner, 405);
    EXPECT_EQ(three[1].width(), 1167);
    EXPECT_LT(three[1].width(), ButtonWidth);
    EXPECT_EQ(three[1].left(), (5000 - 1167) / 2 + 1);
    EXPECT_EQ(three[0].left(), three[1].left() - 1167 - 250);
    EXPECT_EQ(three[2].left(), three[1].left() + 1167 + 250);
}

TEST(MsgBoxLayout, ButtonsOnNarrowAndWideForms)
{
    EXPECT_EQ(ButtonRects(1, QSize(1000, 2000), 405)[0], QRect(75, 1483, 850, 405));
    const auto three = ButtonRects(3, QSize(8000, 2000), 405);
    EXPECT_EQ(three[1], QRect(3400, 1483, 1200, 405));
    EXPECT_EQ(three[0].left(), 3400 - 1200 - 400);
    EXPECT_EQ(three[2].left(), 3400 + 1200 + 400);
}

TEST(FrameRects, EdgeCases)
{
    EXPECT_EQ(FormFrame(QSize(5000, 3000), 8), (FrameRect{16, 16, 4952, 2952}));
    EXPECT_EQ(ControlFrame(QRect(720, 480, 3000, 300), 15, 15, 50), (FrameRect{655, 415, 3785, 845}));
    // Without a gap the frame lies one pixel outside the control.
    EXPECT_EQ(ControlFrame(QRect(720, 480, 3000, 300), 15, 15, 0), (FrameRect{705, 465, 3735, 795}));
}

TEST(FrameDrawing, DrawsOnTheWindowAndErasesNothing)
{
    QWidget window;
    window.resize(Twips::toPixelsX(5010), Twips::toPixelsY(3000));
    const int right = FormGeometry::innerWidth(&window) - 48;
    const int bottom = FormGeometry::innerHeight(&window) - 48;
    auto *control = new QWidget(&window);
    FormGeometry::setControl(control, QRect(720, 480, 3000, 300));

    Draw3DFormFrame(&window, false, 8);
    const auto &lines = WindowDrawing::of(&window)->lines();
    ASSERT_EQ(lines.size(), 4);
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    EXPECT_EQ(lines[0].twips, QLine(16, 16, right, 16));
    EXPECT_EQ(lines[1].twips, QLine(16, 16, 16, bottom));
    EXPECT_EQ(lines[2].twips, QLine(16, bottom, right, bottom));
    EXPECT_EQ(lines[3].twips, QLine(right, 16, right, bottom));
    EXPECT_EQ(lines[0].color, white);
    EXPECT_EQ(lines[3].color, grey);

    Draw3DControlFrame(&window, control, true, 50);
    Draw3DControlFrame(&window, control, true, 50);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[4].color, grey);
    EXPECT_EQ(lines[7].color, white);
    EXPECT_EQ(lines[8].twips, lines[4].twips);

    // What is drawn stays on the window when it is painted again.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(Twips::toPixelsX(2000), Twips::toPixelsY(16)), white);
    EXPECT_EQ(shot.pixelColor(Twips::toPixelsX(right), Twips::toPixelsY(1000)), grey);
}

TEST(MessageIcons, OwnImagesAtTheirSizes)
{
    EXPECT_EQ(MessageIcon(16).size(), QSize(32, 32));
    for (int index : {32, 48, 64})
        EXPECT_EQ(MessageIcon(index).size(), QSize(34, 34)) << index;
    EXPECT_TRUE(MessageIcon(0).isNull());

    // The disc colours, sampled beside the glyph.
    EXPECT_EQ(MessageIcon(16).toImage().pixelColor(5, 16), QColor(255, 0, 0));
    EXPECT_EQ(MessageIcon(32).toImage().pixelColor(6, 17), QColor(0, 128, 0));
    EXPECT_EQ(MessageIcon(48).toImage().pixelColor(6, 17), QColor(255, 255, 0));
    EXPECT_EQ(MessageIcon(64).toImage().pixelColor(6, 17), QColor(0, 0, 128));
}
