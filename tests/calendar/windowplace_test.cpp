/*
 * Checks that centring the calendar window and resetting it brings it back to the very pixel it
 * left. The tests move the window to a known place, toggle it by key or menu item, and compare its
 * position and the menu caption after each step. The remembered place lives in Globals in twips,
 * while the window is moved in pixels, so both conversions are covered.
 */
#include "navigationfixture.h"

#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "dialogs/windowhelpers.h"

#include <QAction>

namespace {

QString centerCaption(CalendarMenu *menu)
{
    return menu->item(CalendarMenu::ItemCenter)->text();
}

} // namespace

TEST_F(NavigationTest, CenterThenResetReturnsExactly)
{
    window->move(203, 117);
    const QPoint before = window->pos();
    // Worked out in twips before the key press, from the frame's size rather than the client
    // area's.
    const QPoint centred = CenteredPosition(QSize(Twips::screenWidth(), Twips::screenHeight()),
                                            FormGeometry::frame(window.get()).size(), 0, 0);

    QTest::keyClick(window.get(), Qt::Key_C);
    EXPECT_EQ(window->frameGeometry().topLeft(), Twips::toPixels(QRect(centred, QSize())).topLeft());
    EXPECT_EQ(centerCaption(menu()), QStringLiteral("&Reset Location\tR"));
    EXPECT_EQ(QPoint(Globals.CalendarLeft, Globals.CalendarTop), Twips::fromPixels(QRect(before, QSize())).topLeft());

    QTest::keyClick(window.get(), Qt::Key_R);
    EXPECT_EQ(window->pos(), before);
    EXPECT_EQ(centerCaption(menu()), QStringLiteral("Cente&r\tC"));
    EXPECT_TRUE(writes.isEmpty());
}

// Either key toggles, whichever the menu offers; the menu item does the same.
TEST_F(NavigationTest, CAndRBothToggle)
{
    window->move(150, 90);
    const QPoint before = window->pos();
    // R centres here although the menu offers C at this point.
    QTest::keyClick(window.get(), Qt::Key_R);
    EXPECT_NE(window->pos(), before);
    EXPECT_EQ(centerCaption(menu()), QStringLiteral("&Reset Location\tR"));
    // Shift makes no difference to the key.
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(window->pos(), before);

    menu()->item(CalendarMenu::ItemCenter)->trigger();
    EXPECT_NE(window->pos(), before);
    menu()->item(CalendarMenu::ItemCenter)->trigger();
    EXPECT_EQ(window->pos(), before);
    EXPECT_EQ(centerCaption(menu()), QStringLiteral("Cente&r\tC"));
}
