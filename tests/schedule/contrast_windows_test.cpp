// With a dark desktop palette every caption of the schedule, both dialogs, the
// About box and the test client stays readable where the design fixes a back
// colour: its letters against its back reach WCAG's 4.5.

#include "schedulefixture.h"

#include "common/contrast.h"
#include "dialogs/form3dmsgbox.h"
#include "dialogs/formselectdate.h"
#include "schedule/formholidaynew.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/ssoption.h"
#include "platform/widgets3d/sspanel.h"
#include "support/about.h"
#include "testclient/formtestcalendar.h"

#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QTimer>

namespace {

using Contrast::expectReadable;

// The palette belongs to the whole application, so it is swapped before a test builds its windows
// and put back afterwards; otherwise the dark colours would leak into later tests of the same
// process.
class DarkWindows : public ScheduleTest
{
protected:
    void SetUp() override
    {
        saved = QApplication::palette();
        QApplication::setPalette(Contrast::darkPalette());
    }
    void TearDown() override
    {
        ScheduleTest::TearDown();
        QApplication::setPalette(saved);
    }

    // Every child of `form` of type T with a name in `names`.
    template<typename T>
    void expectAllReadable(QWidget *form, const QStringList &names)
    {
        // findChild searches all levels below the form and gives null when the name or the type
        // does not match, so a renamed control has to be renamed in the callers' lists too.
        for (const QString &name : names)
            expectReadable(form->findChild<T *>(name), name);
    }

    QPalette saved;
};

// Runs `check` on the first message box the step opens, then closes it.
void onMessageBox(const std::function<void(Form3DMsgBox *)> &check, const std::function<void()> &step)
{
    // The step is expected to block in a modal box, so the check cannot simply follow it. The
    // timer fires inside the box's own event loop instead and does the work there; done() then
    // ends that loop and lets the step return.
    bool reached = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<Form3DMsgBox *>(QApplication::activeModalWidget());
        // Early ticks can find no modal window, or one not yet on the screen; they leave the timer
        // running for another try.
        if (!box || !box->isVisible())
            return;
        // Stopped before the check, because a check that runs the event loop could otherwise be
        // entered again by the next tick.
        poll.stop();
        reached = true;
        check(box);
        box->done(0);
    });
    poll.start();
    step();
    // A step that opened no box would otherwise pass without a single check.
    EXPECT_TRUE(reached);
}

} // namespace

TEST_F(DarkWindows, TheSchedulesCaptionsRead)
{
    openSchedule();
    // A fatal ASSERT inside openSchedule only leaves that function, so the test has to stop itself
    // before it uses the windows.
    ASSERT_FALSE(HasFatalFailure());
    expectReadable(schedule->dataControl()->findChild<SSPanel *>(QStringLiteral("Caption")),
                   QStringLiteral("record caption"));
    for (int i = 0; i < 4; ++i)
        expectReadable(schedule->command(i), schedule->command(i)->text());
}

TEST_F(DarkWindows, TheNewHolidayDialogsCaptionsRead)
{
    openCalendar();
    ASSERT_FALSE(HasFatalFailure());
    // In add mode the dialog starts with the calendar's day in its date field, so only the
    // description has to be typed for both fields to have letters to measure.
    Globals.AddHolidayMode = true;
    FormHolidayNew dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(dialog.textInput(0), QStringLiteral("Boxing Day"));
    // Out of the fields, so that both show the fixed grey of a field without the focus.
    dialog.command(FormHolidayNew::ButtonCancel)->setFocus();
    expectAllReadable<QLabel>(&dialog, {QStringLiteral("Label1_0"), QStringLiteral("Label1_1")});
    expectAllReadable<QLineEdit>(&dialog, {QStringLiteral("TextInput_0"), QStringLiteral("TextInput_1")});
    expectAllReadable<SSPanel>(&dialog, {QStringLiteral("Panel3D4_0"), QStringLiteral("Panel3D4_1")});
    expectAllReadable<SSOption>(&dialog,
                                {QStringLiteral("Option3DDayOff_0"), QStringLiteral("Option3DDayOff_1"),
                                 QStringLiteral("Option3DRecurring_0"), QStringLiteral("Option3DRecurring_1")});
    expectAllReadable<SSCommand>(&dialog,
                                 {QStringLiteral("Command3DForForm_0"), QStringLiteral("Command3DForForm_1"),
                                  QStringLiteral("Command3DForForm_2")});
    dialog.done(0);
}

// On the fixed light-grey groups an unchecked option is an empty (white) circle,
// as in the light palette, not a dark disc that reads as checked; the checked
// one's dot stands out from it at WCAG's 4.5.
TEST_F(DarkWindows, TheNewHolidayDialogsCheckedOptionsShow)
{
    openCalendar();
    ASSERT_FALSE(HasFatalFailure());
    Globals.AddHolidayMode = true;
    FormHolidayNew dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const char *name : {"Option3DDayOff_0", "Option3DRecurring_1"}) {
        auto *option = dialog.findChild<SSOption *>(QString::fromLatin1(name));
        ASSERT_TRUE(option && option->isChecked()) << name;
        QStyleOptionButton look;
        look.initFrom(option);
        const QPoint middle = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option).center();
        const QRgb checked = option->grab().toImage().pixel(middle);
        option->setAutoExclusive(false);
        option->setChecked(false);
        const QRgb unchecked = option->grab().toImage().pixel(middle);
        option->setChecked(true);
        option->setAutoExclusive(true);
        EXPECT_GE(Contrast::luminance(unchecked), 0.7) << name << std::hex << " unchecked " << unchecked;
        EXPECT_GE(Contrast::contrast(checked, unchecked), 4.5) << name << std::hex << " checked " << checked;
    }
    dialog.done(0);
}

TEST_F(DarkWindows, TheSelectDateDialogsCaptionsRead)
{
    openCalendar();
    ASSERT_FALSE(HasFatalFailure());
    FormSelectDate dialog(calendar.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The selection is drawn in the desktop's own pair, not on a fixed back.
    dialog.textDate()->deselect();
    expectReadable(dialog.textDate(), QStringLiteral("date with the focus"));
    // Moving the focus to Cancel gives the same field its other look, so both states are measured.
    dialog.button(1)->setFocus();
    dialog.textDate()->deselect();
    expectReadable(dialog.textDate(), QStringLiteral("date"));
    expectReadable(dialog.button(0), QStringLiteral("OK"));
    expectReadable(dialog.button(1), QStringLiteral("Cancel"));
}

TEST_F(DarkWindows, TheAboutBoxReads)
{
    onMessageBox(
        [](Form3DMsgBox *box) {
            expectReadable(box->findChild<SSPanel *>(QStringLiteral("Panel3DBox")), QStringLiteral("About text"));
            expectReadable(box->button(0), QStringLiteral("OK"));
        },
        [] { ShowAbout(); });
}

TEST_F(DarkWindows, TheTestClientsCaptionsRead)
{
    TestSupport::resetProgram(QDate(1994, 6, 1));
    FormTestCalendar client;
    client.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
    const QStringList fields{QStringLiteral("Text1_0"), QStringLiteral("Text1_1"), QStringLiteral("Text1_2")};
    // An empty field has no letters to judge, so each gets some first. The focus then goes to a
    // button, and the fields are measured in their unfocused colours.
    for (const QString &name : fields)
        client.findChild<QLineEdit *>(name)->setText(QStringLiteral("Link Established"));
    client.findChild<SSCommand *>(QStringLiteral("Command3D1_1"))->setFocus();
    expectAllReadable<QLabel>(&client,
                              {QStringLiteral("Label1_0"), QStringLiteral("Label1_1"), QStringLiteral("Label1_2")});
    expectAllReadable<QLineEdit>(&client, fields);
}
