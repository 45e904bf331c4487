/*
 * Opens real message boxes, inspects or operates them while they are on screen, and compares the
 * result code left in Message3DState. A box call is modal and blocks, so a helper arms an
 * answering callback first, then makes the call, and the callback runs inside the box's own event
 * loop. Requests go in and results come out through the shared Message3DState, so the fixture
 * resets it before a test and fields must be set before the box is shown. Lengths are compared in
 * twips after rounding to whole pixels.
 */
#include "common/modalanswer.h"
#include "dialogs/form3dmsgbox.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "dialogs/messageicons.h"
#include "dialogs/msgboxlayout.h"
#include "dialogs/windowdrawing.h"

#include "platform/datetime/clock.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "common/testsupport.h"
#include "platform/screen/twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

using namespace MessageStyle;

namespace {

// Serves twice: as a marker put into Result before a box is shown, to tell an untouched Result
// from a real code, and in the style table as the entry for a box that Esc, Alt+F4 and Close leave
// open.
constexpr int NoResult = -99;

// Shows a box with ShowMessage3D and hands it, once it is on screen, to `act`,
// which closes it (or leaves it open, to be closed by `then`). A box still open
// after both is closed, so that a failing test cannot hang the suite.
struct BoxRun
{
    // Set for whichever modal window appears, before its type is checked, so it does not prove
    // that `act` ran.
    bool reached = false;
    // True when the answering helper had to close the window itself because the action had not.
    bool stillOpenAfterAct = false;
};

// Returns only after the box has closed. `act` runs during the call, so it may capture the
// caller's locals by reference, and results in Message3DState can be read as soon as this returns.
BoxRun runBox(const QString &text, int style, const QString &title, const std::function<void(Form3DMsgBox *)> &act)
{
    BoxRun run;
    {
        // Must exist before ShowMessage3D is called: that call blocks until the box closes, so
        // nothing after it could answer the box.
        TestSupport::ModalAnswer answer({[&](QWidget *window) {
            run.reached = true;
            if (auto *box = qobject_cast<Form3DMsgBox *>(window))
                act(box);
        }});
        ShowMessage3D(text, style, title);
        // Read while `answer` is still in scope, since the count goes with it at the end of the
        // block.
        run.stillOpenAfterAct = answer.closedAfterAction > 0;
    }
    return run;
}

// Twips as the screen shows them: whole pixels.
int onScreenX(int twips)
{
    // The round trip drops the part of a pixel that a window cannot show. At 15 twips per pixel,
    // 5000 twips become 333 pixels and come back as 4995, so an exact comparison with 5000 would
    // fail.
    return Twips::fromPixelsX(Twips::toPixelsX(twips));
}

int onScreenY(int twips)
{
    return Twips::fromPixelsY(Twips::toPixelsY(twips));
}

// Compares position and size with one pixel of slack, since edges rounded separately can differ by
// that much. The horizontal pixel size serves for both directions; at 15 twips per pixel, a left
// edge of 1997 accepts 1982 to 2012.
void expectNear(const QRect &actual, const QRect &expected)
{
    const int pixel = int(std::ceil(Twips::perPixelX()));
    EXPECT_NEAR(actual.left(), expected.left(), pixel);
    EXPECT_NEAR(actual.top(), expected.top(), pixel);
    EXPECT_NEAR(actual.width(), expected.width(), pixel);
    EXPECT_NEAR(actual.height(), expected.height(), pixel);
}

// A box that has been looked at and is then answered with its first button.
BoxRun inspect(const QString &text, int style, const QString &title, const std::function<void(Form3DMsgBox *)> &look)
{
    return runBox(text, style, title, [&](Form3DMsgBox *box) {
        // Looks first, because the box must still be visible for the checks on visibility and
        // focus.
        look(box);
        // Closing with done(0) presses no button, so a caller finds NoResult afterwards. Whatever
        // `look` itself caused to be written to Result is lost here; a test that needs that code
        // has to use runBox.
        Message3DState.Result = NoResult;
        box->done(0);
    });
}

// Gives key events a target even when no child has the focus; the box itself then receives them.
QWidget *focusOf(Form3DMsgBox *box)
{
    return box->focusWidget() ? box->focusWidget() : box;
}

// The advance is rounded up to a whole pixel before the conversion: 7.2 pixels count as 8, which
// is 120 twips at 15 per pixel. Rounding after the conversion would give a different width.
int widthOfT(const QWidget *w)
{
    return Twips::fromPixelsX(int(std::ceil(QFontMetricsF(w->font()).horizontalAdvance(QLatin1Char('T')))));
}

// Fixture for tests that share the global request and the global clock. Both outlive a test, so
// they are set up afresh here and the clock is released at the end.
class MessageBox3D : public testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before the marker, so that it cannot overwrite it.
        ResetMessage3DState();
        Message3DState.Result = NoResult;
        // A fixed day keeps dated text the same on each run; the About display is expected to end
        // in 1994.
        Clock::setToday(QDate(1994, 6, 1));
    }
    void TearDown() override { Clock::setToday(std::nullopt); }
};

// ---- One table: style word -> what the user sees and what each way out gives.

enum class Way { Esc, AltF4, Close };

// One row of the style table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct BoxCase
{
    const char *name;
    // A sum of independent choices: buttons, icon and default button. For example 32 + 4 + 256 =
    // 292 asks for icon 32, Yes and No, and the second button as default.
    int style;
    // Captions of the visible buttons in index order, joined by single spaces, with the ampersand
    // that marks the mnemonic kept.
    const char *captions;
    // Index of the button that starts with the focus. A default beyond the last button falls back
    // to the first: 1 + 512 asks for the third of two and gives 0.
    int focused;
    // Icon number, 0 for none. The row 4096 + 16 expects 0, so an icon value does not always lead
    // to an icon.
    int icon;
    int cancelResult; // what Esc, Alt+F4 and Close give; NoResult when the box stays open
};

class StyleWord : public MessageBox3D, public testing::WithParamInterface<BoxCase>
{};

// Hidden buttons are left out, so the result also tells how many buttons are in use. It has to be
// called while the box is on screen, because isVisible is false for children of a hidden window.
QString shownCaptions(Form3DMsgBox *box)
{
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        if (SSCommand *b = box->button(i); b && b->isVisible())
            shown << b->text();
    }
    return shown.join(QLatin1Char(' '));
}

} // namespace

// Repeats the appearance checks for each way out, since every pass opens a new box, and then
// checks what that way out did to the box and to Result.
TEST_P(StyleWord, ButtonsFocusIconAndWaysOut)
{
    const BoxCase &c = GetParam();
    const auto look = [&c](Form3DMsgBox *box) {
        EXPECT_EQ(shownCaptions(box), QString::fromLatin1(c.captions));
        EXPECT_EQ(focusOf(box), box->button(c.focused));
        EXPECT_EQ(box->iconIndex(), c.icon);
        // Looks at all four pictures, so a second icon left visible is caught; with icon 0 none
        // may show.
        for (int index : {16, 32, 48, 64})
            EXPECT_EQ(box->picture(index)->isVisible(), index == c.icon) << index;
        // The title bar's close button must agree with what closing does: it is offered exactly
        // when the row names a cancel code.
        const bool cancelCapable = c.cancelResult != NoResult;
        EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowCloseButtonHint), cancelCapable);
        EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    };

    for (Way way : {Way::Esc, Way::AltF4, Way::Close}) {
        SCOPED_TRACE(int(way));
        // The pass before may have left its cancel code here, which would hide a way out that
        // wrote nothing.
        Message3DState.Result = NoResult;
        const BoxRun run = runBox(QStringLiteral("Save the changes?"), c.style, QStringLiteral("Holidays"),
                                  [&](Form3DMsgBox *box) {
                                      look(box);
                                      if (way == Way::Esc)
                                          QTest::keyClick(focusOf(box), Qt::Key_Escape);
                                      else if (way == Way::AltF4)
                                          QTest::keyClick(focusOf(box), Qt::Key_F4, Qt::AltModifier);
                                      else
                                          box->close();
                                  });
        ASSERT_TRUE(run.reached);
        if (c.cancelResult == NoResult) {
            // The box stays; the closing fallback leaves Result as it was.
            EXPECT_TRUE(run.stillOpenAfterAct);
            EXPECT_EQ(Message3DState.Result, NoResult);
        } else {
            EXPECT_FALSE(run.stillOpenAfterAct);
            EXPECT_EQ(Message3DState.Result, c.cancelResult);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Styles, StyleWord, testing::Values(
    BoxCase{"Ok",                  0,              "&OK",                   0, 0,  NoResult},
    BoxCase{"OkCancel",            1,              "&OK &Cancel",           0, 0,  IDCANCEL},
    BoxCase{"AbortRetryIgnore",    2,              "&Abort &Retry &Ignore", 0, 0,  NoResult},
    BoxCase{"YesNoCancel",         3,              "&Yes &No &Cancel",      0, 0,  IDCANCEL},
    BoxCase{"YesNo",               4,              "&Yes &No",              0, 0,  NoResult},
    BoxCase{"RetryCancel",         5,              "&Retry &Cancel",        0, 0,  IDCANCEL},
    BoxCase{"SixIsYesNo",          6,              "&Yes &No",              0, 0,  NoResult},
    BoxCase{"SevenIsRetryCancel",  7,              "&Retry &Cancel",        0, 0,  IDCANCEL},
    BoxCase{"Stop",                16,             "&OK",                   0, 16, NoResult},
    BoxCase{"Question",            32,             "&OK",                   0, 32, NoResult},
    BoxCase{"Exclamation",         48,             "&OK",                   0, 48, NoResult},
    BoxCase{"Information",         64,             "&OK",                   0, 64, NoResult},
    BoxCase{"DefButton2OfOne",     256,            "&OK",                   0, 0,  NoResult},
    BoxCase{"DefButton3OfOne",     512,            "&OK",                   0, 0,  NoResult},
    BoxCase{"SystemModalStop",     4096 + 16,      "&OK",                   0, 0,  NoResult},
    BoxCase{"OkCancelDef2",        1 + 256,        "&OK &Cancel",           1, 0,  IDCANCEL},
    BoxCase{"OkCancelDef3",        1 + 512,        "&OK &Cancel",           0, 0,  IDCANCEL},
    BoxCase{"QuestionYesNoDef2",   32 + 4 + 256,   "&Yes &No",              1, 32, NoResult},
    BoxCase{"AbortRetryIgnoreDef3", 48 + 2 + 512,  "&Abort &Retry &Ignore", 2, 48, NoResult},
    BoxCase{"YesNoCancelDef2",     32 + 3 + 256,   "&Yes &No &Cancel",      1, 32, IDCANCEL},
    BoxCase{"YesNoCancelDef3",     64 + 3 + 512,   "&Yes &No &Cancel",      2, 64, IDCANCEL}),
    [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(MessageBox3D, EachButtonGivesItsResultCode)
{
    // One click to try: the style that chooses the buttons, the index of the button to press and
    // the code expected back.
    struct Press
    {
        int style;
        int button;
        int result;
    };
    const Press presses[] = {{0, 0, IDOK},     {1, 0, IDOK},    {1, 1, IDCANCEL}, {2, 0, IDABORT},  {2, 1, IDRETRY},
                             {2, 2, IDIGNORE}, {3, 0, IDYES},   {3, 1, IDNO},     {3, 2, IDCANCEL}, {4, 0, IDYES},
                             {4, 1, IDNO},     {5, 0, IDRETRY}, {5, 1, IDCANCEL}};
    for (const Press &p : presses) {
        Message3DState.Result = NoResult;
        // The click is the whole action; it has to end the modal call by itself.
        TestSupport::ModalAnswer answer({[&p](QWidget *box) {
            QTest::mouseClick(qobject_cast<Form3DMsgBox *>(box)->button(p.button), Qt::LeftButton);
        }});
        // Message3D hands the code back as its return value, unlike ShowMessage3D, whose result
        // the other tests read from Message3DState.
        EXPECT_EQ(Message3D(QStringLiteral("Question"), p.style, QStringLiteral("Title")), p.result)
            << "style " << p.style << " button " << p.button;
        // Zero means the click closed the box and the helper had nothing left to close.
        EXPECT_EQ(answer.closedAfterAction, 0);
    }
}

TEST_F(MessageBox3D, KeysMoveTheFocusAndPressTheFocusedButton)
{
    // Arrows move the focus along the tab order; letters never press anything; Enter presses.
    runBox(QStringLiteral("Delete the holiday?"), 3 + 256, QString(), [](Form3DMsgBox *box) {
        // Style 3 + 256 starts on button 1 of three. Right goes to 2, Down wraps to 0, Left wraps
        // back to 2 and Up returns to 1, so both pairs of arrows are tried and both ends are
        // crossed.
        EXPECT_EQ(focusOf(box), box->button(1));
        QTest::keyClick(focusOf(box), Qt::Key_Right);
        EXPECT_EQ(focusOf(box), box->button(2));
        QTest::keyClick(focusOf(box), Qt::Key_Down);
        EXPECT_EQ(focusOf(box), box->button(0));
        QTest::keyClick(focusOf(box), Qt::Key_Left);
        EXPECT_EQ(focusOf(box), box->button(2));
        QTest::keyClick(focusOf(box), Qt::Key_Up);
        EXPECT_EQ(focusOf(box), box->button(1));
        // The letters y and n are mnemonics here but are typed without Alt, so they must do
        // nothing; q and F1 belong to no button.
        QTest::keyClicks(focusOf(box), QStringLiteral("ynq"));
        QTest::keyClick(focusOf(box), Qt::Key_F1);
        EXPECT_TRUE(box->isVisible());
        // The focus is still on button 1, so Enter has to give the code for No.
        QTest::keyClick(focusOf(box), Qt::Key_Return);
    });
    EXPECT_EQ(Message3DState.Result, IDNO);

    // A mnemonic presses its button wherever the focus is.
    runBox(QStringLiteral("Delete the holiday?"), 4, QString(),
           [](Form3DMsgBox *box) { QTest::keyClick(focusOf(box), Qt::Key_N, Qt::AltModifier); });
    EXPECT_EQ(Message3DState.Result, IDNO);
}

TEST_F(MessageBox3D, CustomCaptionsOfBlanksFallBackToTheDefaults)
{
    // Three cases in one box: a caption of blanks counts as not given, a real caption is used as
    // it stands, and an empty one takes the default.
    Message3DState.CaptionYes = QStringLiteral("  ");
    Message3DState.CaptionNo = QStringLiteral("&Keep");
    Message3DState.CaptionCancel = QString();
    inspect(QStringLiteral("Replace?"), 3, QString(),
            [](Form3DMsgBox *box) { EXPECT_EQ(shownCaptions(box), QStringLiteral("&Yes &Keep &Cancel")); });
}

TEST_F(MessageBox3D, EmptyTitleFallsBackToApplicationTitleThenProgramName)
{
    inspect(QStringLiteral("Hello"), 0, QStringLiteral("My title"),
            [](Form3DMsgBox *box) { EXPECT_EQ(box->windowTitle(), QStringLiteral("My title")); });
    inspect(QStringLiteral("Hello"), 0, QString(),
            [](Form3DMsgBox *box) { EXPECT_EQ(box->windowTitle(), QStringLiteral("Orvan Calendar")); });

    // Without a title of its own the application answers with its program's name.
    SetApplicationTitle(QString());
    // The expected name is the running test program's own, without its directory and last suffix.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    inspect(QStringLiteral("Hello"), 0, QString(), [&](Form3DMsgBox *box) { EXPECT_EQ(box->windowTitle(), program); });
    // The application title is not part of the box, so it is put back for the tests that follow.
    SetApplicationTitle(QStringLiteral("Orvan Calendar"));
}

TEST_F(MessageBox3D, ShortMessageGivesTheMinimumBox)
{
    inspect(QStringLiteral("Done."), 64, QStringLiteral("Holidays"), [](Form3DMsgBox *box) {
        // The least size in twips, rounded as the window shows it.
        const QSize minimum(onScreenX(5000), onScreenY(2000));
        EXPECT_EQ(FormGeometry::frame(box).size(), minimum);
        EXPECT_EQ(box->minimumFormSize(), minimum);
        // The message is centred above the button, the icon in the margin left of it.
        const QRect label = FormGeometry::control(box->labelBox());
        // Compares the centres; 15 twips is one pixel at 96 DPI and covers the rounding of an odd
        // width.
        EXPECT_NEAR(label.left() + label.width() / 2.0, FormGeometry::innerWidth(box) / 2.0, 15);
        const QRect icon = FormGeometry::control(box->picture(64));
        // The margin runs from 0 to the label's left edge, so its middle is half that edge: a
        // label at 900 puts the icon's centre at 450.
        EXPECT_NEAR(icon.left() + icon.width() / 2.0, label.left() / 2.0, 1);
        expectNear(FormGeometry::control(box->button(0)),
                   MsgBoxLayout::ButtonRects(1, QSize(FormGeometry::innerWidth(box), FormGeometry::innerHeight(box)),
                                             405)[0]);
    });
}

TEST_F(MessageBox3D, ThreeButtonsNarrowOnTheMinimumBoxTwoKeepTheirWidth)
{
    // Three buttons of 1200 twips would take 3600 before any gaps, so on the narrowest box they
    // shrink; two take 2400 and keep their width.
    inspect(QStringLiteral("Stop?"), 2, QString(), [](Form3DMsgBox *box) {
        ASSERT_EQ(FormGeometry::frame(box).width(), onScreenX(5000));
        const QSize inner(FormGeometry::innerWidth(box), FormGeometry::innerHeight(box));
        const auto expected = MsgBoxLayout::ButtonRects(3, inner, 405);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(FormGeometry::control(box->button(i)).width(), 1200) << i;
            expectNear(FormGeometry::control(box->button(i)), expected[i]);
        }
    });
    inspect(QStringLiteral("Stop?"), 4, QString(), [](Form3DMsgBox *box) {
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(FormGeometry::control(box->button(i)).width(), 1200) << i;
    });
}

TEST_F(MessageBox3D, LongTitleWidensTheBox)
{
    const QString title(100, QLatin1Char('W'));
    inspect(QStringLiteral("Hello"), 0, title, [](Form3DMsgBox *box) {
        // The title counts for at most 78 widths of the letter T in the box's font, however long
        // it is. With a T of 120 twips that is 9360, and the minimum width applies when the
        // product is smaller.
        const int expected = std::max(78 * widthOfT(box), MsgBoxLayout::MinimumFormWidth);
        EXPECT_EQ(box->minimumFormSize().width(), expected);
        EXPECT_EQ(FormGeometry::frame(box).width(), expected);
    });
}

TEST_F(MessageBox3D, LongOneLineMessageWrapsAtSixTenthsOfTheScreen)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("holiday ");
    inspect(text, 48, QString(), [](Form3DMsgBox *box) {
        const QRect label = FormGeometry::control(box->labelBox());
        // The limit is a share of the screen's width: a screen of 15360 twips gives a label of
        // 9216.
        EXPECT_EQ(label.width(), int(std::lround(0.6 * Twips::screenWidth())));
        const int oneLine = Twips::fromPixelsY(int(std::ceil(QFontMetricsF(box->font()).height())));
        EXPECT_GE(label.height(), 2 * oneLine);
        // The label grew downwards and still ends above the buttons.
        EXPECT_LT(label.bottom(), FormGeometry::control(box->button(0)).top());
        // The box's height follows from the wrapped label: 405 for the button plus fixed amounts
        // of 150 and 800. A label of 900 gives 2255, shown as 2250 at 15 twips per pixel.
        EXPECT_EQ(FormGeometry::frame(box).height(), onScreenY(label.height() + 405 + 150 + 800));
    });
}

TEST_F(MessageBox3D, EveryLineBreakShowsAsOne)
{
    // The text mixes CR LF, a lone LF and LF CR. Each pair must count as one break, or an empty
    // line would appear.
    inspect(QStringLiteral("one\r\ntwo\nthree\n\rfour"), 0, QString(),
            [](Form3DMsgBox *box) { EXPECT_EQ(box->labelBox()->text(), QStringLiteral("one\ntwo\nthree\nfour")); });
    // The shared state keeps the breaks as a single CR, while the label shows them as LF.
    EXPECT_EQ(Message3DState.MessageText, QStringLiteral("one\rtwo\rthree\rfour"));
}

TEST_F(MessageBox3D, FramesFollowTheSize)
{
    inspect(QStringLiteral("Framed"), 0, QString(), [](Form3DMsgBox *box) {
        // Held by reference, so that the same name shows the lines as drawn again after the
        // resize.
        const auto &lines = WindowDrawing::of(box)->lines();
        ASSERT_EQ(lines.size(), 8);
        // The line's right end is tied to the inner width less 48, which is why 6000 gives 5952
        // below.
        EXPECT_EQ(lines[0].twips, QLine(16, 16, FormGeometry::innerWidth(box) - 48, 16));
        box->resize(Twips::toPixelsX(6000), Twips::toPixelsY(2400));
        // Waits, because the window system may apply a resize later than the call.
        ASSERT_TRUE(TestSupport::waitFor([box] { return FormGeometry::innerWidth(box) == 6000; }));
        ASSERT_EQ(lines.size(), 8);
        EXPECT_EQ(lines[0].twips, QLine(16, 16, 5952, 16));
        // Buttons follow the new width.
        EXPECT_EQ(FormGeometry::control(box->button(0)).left(), (6000 - 1200) / 2);
    });
}

TEST_F(MessageBox3D, ResizeBelowTheMinimumIsRaisedBack)
{
    inspect(QStringLiteral("Hold"), 0, QString(), [](Form3DMsgBox *box) {
        // With the minimum still set, Qt would limit the resize itself and the box's own
        // correction would not be tried.
        box->setMinimumSize(0, 0); // as a window manager may ignore the hint
        box->resize(Twips::toPixelsX(3000), Twips::toPixelsY(1000));
        // Lets the resize events arrive, since the correction is checked right after.
        QCoreApplication::processEvents();
        EXPECT_EQ(FormGeometry::frame(box).size(), box->minimumFormSize());
    });
}

TEST_F(MessageBox3D, F12TwiceRestoresTheExactLayout)
{
    // An alignment other than the About display's centring, so that failing to restore it would
    // show.
    Message3DState.MessageAlignment = 1;
    inspect(QStringLiteral("Are you sure?\nThe holiday goes."), 32 + 3 + 256, QStringLiteral("Delete"),
            [](Form3DMsgBox *box) {
                // What the About display may change and must give back. The comparison is written
                // out by hand, so a new field has to be added to operator== as well as to the code
                // that fills it.
                struct Snapshot
                {
                    QRect form, label, icon;
                    QString caption, text;
                    Qt::Alignment alignment;
                    QFont labelFont;
                    std::array<QRect, 3> buttons;
                    std::array<QString, 3> captions;
                    std::array<bool, 3> visible;
                    QFont buttonFont;
                    int buttonFont3D;
                    QWidget *focus;
                    std::array<bool, 4> icons;
                    bool operator==(const Snapshot &o) const
                    {
                        return form == o.form && label == o.label && icon == o.icon && caption == o.caption
                            && text == o.text && alignment == o.alignment && labelFont == o.labelFont
                            && buttons == o.buttons && captions == o.captions && visible == o.visible
                            && buttonFont == o.buttonFont && buttonFont3D == o.buttonFont3D && focus == o.focus
                            && icons == o.icons;
                    }
                };
                const auto snap = [box] {
                    Snapshot s;
                    s.form = FormGeometry::frame(box);
                    s.label = FormGeometry::control(box->labelBox());
                    s.icon = FormGeometry::control(box->picture(32));
                    s.caption = box->windowTitle();
                    s.text = box->labelBox()->text();
                    s.alignment = box->labelBox()->alignment();
                    s.labelFont = box->labelBox()->font();
                    for (int i = 0; i < 3; ++i) {
                        s.buttons[i] = FormGeometry::control(box->button(i));
                        s.captions[i] = box->button(i)->text();
                        s.visible[i] = box->button(i)->isVisible();
                    }
                    s.buttonFont = box->button(0)->font();
                    s.buttonFont3D = box->button(0)->font3D();
                    // Keeps the pointer itself, so the same widget must have the focus again and
                    // not just one with the same caption.
                    s.focus = box->focusWidget();
                    int k = 0;
                    for (int index : {16, 32, 48, 64})
                        s.icons[k++] = box->picture(index)->isVisible();
                    return s;
                };
                const Snapshot before = snap();

                QTest::keyClick(focusOf(box), Qt::Key_F12);
                // A failed ASSERT leaves only this lambda; inspect still goes on to close the box.
                ASSERT_TRUE(box->aboutMode());
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvelle, Version 2.03, June 1994"));
                EXPECT_TRUE(box->labelBox()->text().endsWith(QStringLiteral(" 1994")));
                EXPECT_EQ(box->labelBox()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
                EXPECT_EQ(box->labelBox()->font().family(), QStringLiteral("MS Sans Serif"));
                // 9.5 points, or smaller where a stand-in font needs it to show every line.
                EXPECT_LE(box->labelBox()->font().pointSizeF(), 9.5);
                EXPECT_GE(box->labelBox()->font().pointSizeF(), 6);
                // The text, wrapped at the label's width, must fit its height, or the last lines
                // would be cut off.
                EXPECT_LE(box->labelBox()->heightForWidth(box->labelBox()->width()), box->labelBox()->height());
                EXPECT_TRUE(box->labelBox()->font().bold());
                EXPECT_EQ(FormGeometry::frame(box).size(), QSize(onScreenX(5340), onScreenY(3320)));
                // The button below is centred under this label: 997 + 1600 and 1997 + 600 are both
                // 2597.
                expectNear(FormGeometry::control(box->labelBox()), QRect(997, 180, 3200, 1965));
                expectNear(FormGeometry::control(box->button(0)), QRect(1997, 2362, 1200, 405));
                EXPECT_EQ(box->button(0)->text(), QStringLiteral("&OK"));
                EXPECT_EQ(box->button(0)->font().family(), QStringLiteral("MS Sans Serif"));
                EXPECT_FALSE(box->button(1)->isVisible());
                EXPECT_FALSE(box->button(2)->isVisible());
                // The message's own icon gives way to icon 64, although the request asked for 32.
                EXPECT_FALSE(box->picture(32)->isVisible());
                EXPECT_TRUE(box->picture(64)->isVisible());
                expectNear(FormGeometry::control(box->picture(64)), QRect(150, 907, 510, 510));

                QTest::keyClick(focusOf(box), Qt::Key_F12);
                EXPECT_FALSE(box->aboutMode());
                // Compares everything recorded before the first F12, the focus included.
                EXPECT_TRUE(snap() == before);
                EXPECT_EQ(WindowDrawing::of(box)->lines().size(), 8);

                // The icon: a right click enters, any click leaves; OK leaves without closing.
                QTest::mouseClick(box->picture(32), Qt::LeftButton);
                EXPECT_FALSE(box->aboutMode());
                QTest::mouseClick(box->picture(32), Qt::RightButton);
                ASSERT_TRUE(box->aboutMode());
                QTest::mouseClick(box->picture(64), Qt::LeftButton);
                EXPECT_FALSE(box->aboutMode());
                // Enters by the method this time, so that the OK button is tried as a way back.
                box->ToggleAbout();
                QTest::mouseClick(box->button(0), Qt::LeftButton);
                EXPECT_FALSE(box->aboutMode());
                EXPECT_TRUE(box->isVisible());
                EXPECT_TRUE(snap() == before);
            });
    // Shows that closing through done(0) writes no code, since inspect sets the marker just before
    // it.
    EXPECT_EQ(Message3DState.Result, NoResult);
}

TEST_F(MessageBox3D, EscInTheAboutDisplayStillCancels)
{
    // Style 1 has a Cancel button, so Esc cancels although the About display shows only OK.
    const BoxRun cancelled = runBox(QStringLiteral("Go on?"), 1, QString(), [](Form3DMsgBox *box) {
        QTest::keyClick(focusOf(box), Qt::Key_F12);
        ASSERT_TRUE(box->aboutMode());
        QTest::keyClick(focusOf(box), Qt::Key_Escape);
    });
    EXPECT_FALSE(cancelled.stillOpenAfterAct);
    EXPECT_EQ(Message3DState.Result, IDCANCEL);

    // The first half left IDCANCEL here, which has to go before the box without Cancel is tried.
    Message3DState.Result = NoResult;
    const BoxRun kept = runBox(QStringLiteral("Go on?"), 4, QString(), [](Form3DMsgBox *box) {
        box->ToggleAbout();
        QTest::keyClick(focusOf(box), Qt::Key_Escape);
    });
    // Style 4 has no Cancel, so Esc closes nothing in the About display either.
    EXPECT_TRUE(kept.stillOpenAfterAct);
    EXPECT_EQ(Message3DState.Result, NoResult);
}

TEST_F(MessageBox3D, ThreeDTextShowsThePanelInTheLabelsPlace)
{
    // A style other than 0 asks for the message as 3D text, which the panel draws in place of the
    // label.
    Message3DState.Message3DStyle = 3;
    Message3DState.MessageAlignment = 2;
    inspect(QStringLiteral("Orvan Calendar\nVersion 1.0"), 64, QString(), [](Form3DMsgBox *box) {
        SSPanel *panel = box->panel3DBox();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(box->labelBox()->isVisible());
        EXPECT_EQ(panel->caption(), QStringLiteral("Orvan Calendar\nVersion 1.0"));
        EXPECT_EQ(panel->font3D(), 3);
        // The request's alignment 2 reaches the panel as 7, so the two numberings must not be
        // mixed.
        EXPECT_EQ(panel->alignment(), 7);
        // Panel and label share place and font, so exchanging them does not move the message.
        EXPECT_EQ(panel->geometry(), box->labelBox()->geometry());
        EXPECT_EQ(panel->font(), box->labelBox()->font());

        // The About display shows the plain label and gives the panel back afterwards.
        box->ToggleAbout();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(box->labelBox()->isVisible());
        box->ToggleAbout();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(box->labelBox()->isVisible());
    });
}

TEST_F(MessageBox3D, TooLongFor3DTextWarnsOnceThenShowsPlainText)
{
    Message3DState.Message3DStyle = 3;
    // Must be longer than SSPanel::CaptionCapacity, the most the panel can show; a shorter text
    // would bring no warning.
    const QString text(300, QLatin1Char('x'));
    int warnings = 0;
    QString title;
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // One call shows two modal windows in turn, the warning and then the box. A timer keeps firing
    // in both event loops and can answer whichever is in front.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Clicking OK closes the warning, so a later tick does not count the same one again.
        if (auto *warning = qobject_cast<QMessageBox *>(modal); warning && warning->isVisible()) {
            ++warnings;
            title = warning->windowTitle();
            message = warning->text();
            icon = warning->icon();
            warning->button(QMessageBox::Ok)->click();
        } else if (auto *box = qobject_cast<Form3DMsgBox *>(modal); box && box->isVisible()) {
            EXPECT_TRUE(box->labelBox()->isVisible());
            EXPECT_FALSE(box->panel3DBox()->isVisible());
            EXPECT_EQ(box->labelBox()->text(), text);
            // Without this click ShowMessage3D below would not return.
            QTest::mouseClick(box->button(0), Qt::LeftButton);
        }
    });
    poll.start();
    ShowMessage3D(text, 0, QString());
    poll.stop();
    // Exactly one, so the box that follows does not warn again.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(title, QStringLiteral("Can't display entire Message - Will use a non-3D Font"));
    EXPECT_EQ(message, TooLongText(300, SSPanel::CaptionCapacity));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(Message3DState.Result, IDOK);
}

TEST_F(MessageBox3D, MessageAndButtonFontsFollowTheRequest)
{
    Message3DState.MessageFontName = QStringLiteral("DejaVu Serif");
    Message3DState.MessageFontSize = 12;
    // Flags in the request are numbers, with -1 for yes.
    Message3DState.MessageNotBold = -1;
    Message3DState.MessageItalic = -1;
    Message3DState.ButtonFont3D = 4;
    Message3DState.ButtonNotBold = -1;
    inspect(QStringLiteral("Fonts"), 4, QString(), [](Form3DMsgBox *box) {
        const QFont label = box->labelBox()->font();
        EXPECT_EQ(label.family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(label.pointSizeF(), 12);
        EXPECT_FALSE(label.bold());
        EXPECT_TRUE(label.italic());
        // Buttons 1 and 2 are copies of button 0.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(box->button(i)->font3D(), 4) << i;
            EXPECT_FALSE(box->button(i)->font().bold()) << i;
        }
    });

    // Drops the font requests of the first half, so the label must be bold again and only the
    // button settings below count.
    ResetMessage3DState();
    Message3DState.ButtonFont3D = 4;
    Message3DState.ButtonsFlat = -1;
    inspect(QStringLiteral("Flat"), 0, QString(), [](Form3DMsgBox *box) {
        EXPECT_TRUE(box->labelBox()->font().bold());
        // Flat buttons win over the requested 3D font: the 4 asked for becomes 0.
        EXPECT_EQ(box->button(0)->font3D(), 0);
    });
}

TEST_F(MessageBox3D, PointerIsTheArrowInsideAndRestoredAfterwards)
{
    // Set before the call, so the box has a pointer other than the default to put back.
    MousePointer::set(MousePointer::Hourglass);
    inspect(QStringLiteral("Wait"), 0, QString(),
            [](Form3DMsgBox *) { EXPECT_EQ(MousePointer::current(), MousePointer::Default); });
    EXPECT_EQ(MousePointer::current(), MousePointer::Hourglass);
    // The pointer is shared by the whole program and the fixture does not reset it.
    MousePointer::set(MousePointer::Default);
}

TEST_F(MessageBox3D, ASecondBoxWhileOneIsOpenReturnsAtOnce)
{
    bool returned = false;
    runBox(QStringLiteral("First"), 0, QString(), [&](Form3DMsgBox *box) {
        // No button gives 42, so it shows whether the nested call touches Result.
        Message3DState.Result = 42;
        // Runs inside the first box's event loop. It has to return without waiting, or the lines
        // below would not be reached while the first box is open.
        ShowMessage3D(QStringLiteral("Second"), 1, QString());
        returned = true;
        EXPECT_EQ(Message3DState.Result, 42);
        // The first box is still the modal one, so no second window was put in front.
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        QTest::mouseClick(box->button(0), Qt::LeftButton);
    });
    EXPECT_TRUE(returned);
    // The first box still works after the refused call and writes its own code over the 42.
    EXPECT_EQ(Message3DState.Result, IDOK);
}
