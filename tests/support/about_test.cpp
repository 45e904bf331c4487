#include "support/about.h"

#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3dstate.h"
#include "platform/datetime/clock.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "common/modalanswer.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

struct AboutSeen
{
    QString title;
    QString text;
    int font3D = -1;
    bool panelShown = false;
    int alignment = -1;
    bool information = false;
};

// Shows the About box and reads it off the screen before pressing its OK button.
AboutSeen showAbout()
{
    AboutSeen seen;
    TestSupport::ModalAnswer answer({[&](QWidget *window) {
        auto *box = qobject_cast<Form3DMsgBox *>(window);
        ASSERT_TRUE(box);
        seen.title = box->windowTitle();
        seen.panelShown = box->panel3DBox()->isVisible();
        seen.text = seen.panelShown ? box->panel3DBox()->caption() : box->labelBox()->text();
        seen.font3D = box->panel3DBox()->font3D();
        seen.alignment = box->panel3DBox()->alignment();
        seen.information = box->iconIndex() == 64;
        QTest::mouseClick(box->button(0), Qt::LeftButton);
    }});
    ShowAbout();
    return seen;
}

} // namespace

TEST(About, TextOfSixContactLinesAndTheYear)
{
    const QString text = AboutProgramText(1994);
    const QStringList lines = text.split(QChar(13));
    // An empty first line, six contact lines, the notice line, and the final CR.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines.first().isEmpty());
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines.at(7), QStringLiteral("Copyright 1994"));
    EXPECT_FALSE(text.contains(QChar(10)));
    EXPECT_EQ(AboutTitle(), QStringLiteral("OrvClndr, Version 1.02, June 1994"));
}

// Twice in a row: the same box but for the year, which comes from the clock, and
// the caller's message-box settings back each time.
TEST(About, TwiceTheSameBoxWithTheClocksYearAndSettingsRestored)
{
    TestSupport::resetProgram(QDate(1994, 6, 1));
    ResetMessage3DState();
    Message3DState.MessageAlignment = 1;
    Message3DState.Message3DStyle = 0;

    const AboutSeen first = showAbout();
    EXPECT_EQ(Message3DState.MessageAlignment, 1);
    EXPECT_EQ(Message3DState.Message3DStyle, 0);
    Clock::setToday(QDate(2031, 1, 1));
    const AboutSeen second = showAbout();
    EXPECT_EQ(Message3DState.MessageAlignment, 1);
    EXPECT_EQ(Message3DState.Message3DStyle, 0);

    EXPECT_EQ(first.title, QStringLiteral("OrvClndr, Version 1.02, June 1994"));
    EXPECT_EQ(second.title, first.title);
    EXPECT_TRUE(first.text.contains(QStringLiteral("Orvan Facilities Software")));
    EXPECT_TRUE(first.text.contains(QStringLiteral("Copyright 1994")));
    EXPECT_TRUE(second.text.contains(QStringLiteral("Copyright 2031")));
    QString same = second.text;
    EXPECT_EQ(same.replace(QStringLiteral("2031"), QStringLiteral("1994")), first.text);
    // Centred 3-D text with the information icon.
    for (const AboutSeen &seen : {first, second}) {
        EXPECT_TRUE(seen.panelShown);
        EXPECT_EQ(seen.font3D, 3);
        EXPECT_EQ(seen.alignment, 2 * 3 + 1);
        EXPECT_TRUE(seen.information);
    }
    ResetMessage3DState();
}
