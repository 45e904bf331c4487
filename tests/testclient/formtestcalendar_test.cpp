// The test client's window in this process, driven as a user would, against
// the real OrvClndr binary on the test's private bus.
#include "calendar/calendarprocess.h"
#include "clientfixture.h"
#include "common/testsupport.h"

#include "dialogs/windowdrawing.h"
#include "platform/link/linknames.h"
#include "platform/screen/formgeometry.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "help/helpviewer.h"
#include "state/programstate.h"
#include "testclient/formtestcalendar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

// Expected both in the title of the failure boxes and, after a failed link, in the message field.
const QString NoAnswer = QStringLiteral("No program answered the conversation request");
const QString NoAnswerTitle = QStringLiteral(" 282 - ") + NoAnswer;

MATCHER_P(StartsWith, prefix, "")
{
    return arg.startsWith(prefix);
}

// Opens the client's window in this process and records what its message field shows. No calendar
// runs at the start; tests that need one start it or place a program file for the client to start.
class TestClientWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::resetProgram();
        Globals.HelpFile =
            QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("OrvClndr.Hlp"));
        form = std::make_unique<FormTestCalendar>();
        form->show();
        // Key presses and focus checks need the active window, so nothing goes on before the
        // window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Connected after the window is shown, so the list holds only what a test causes. The
        // signal comes only when the text really changes; setting the same text again adds no
        // entry.
        QObject::connect(field(FormTestCalendar::MessageField), &QLineEdit::textChanged,
                         [this](const QString &text) { messages.append(text); });
    }

    void TearDown() override
    {
        // The form goes first, while the list its signal writes to still exists; the members alone
        // would be destroyed in the opposite order. Stopping the calendar at the end leaves the
        // bus name free for the next test.
        form.reset();
        CloseHelp();
        CalendarOnBus::stop();
    }

    [[nodiscard]] QLineEdit *field(int index) const
    {
        return form->findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(index));
    }
    [[nodiscard]] SSCommand *button(int index) const
    {
        return form->findChild<SSCommand *>(QStringLiteral("Command3D1_%1").arg(index));
    }
    // The place where the client looks for a calendar to start. Tests put a real copy, a file that
    // cannot run, a fake or nothing there.
    [[nodiscard]] QString calendarProgram() const { return Globals.AppPath + QStringLiteral("OrvClndr"); }

    // The click is handled before this returns, including any start of a calendar and any box, so
    // tests can check the outcome on the next line.
    void clickLink() { QTest::mouseClick(button(FormTestCalendar::LinkButton), Qt::LeftButton); }
    void clickExit() { QTest::mouseClick(button(FormTestCalendar::ExitButton), Qt::LeftButton); }

    std::unique_ptr<FormTestCalendar> form;
    // Each text of the message field in order, which shows the steps a link attempt went through.
    QStringList messages;
};

// A calendar the user already has open, moved to a day so that both items hold something.
class WithCalendarRunning : public TestClientWindow
{
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp, and googletest then skips the test body but still
        // calls TearDown.
        ASSERT_TRUE(calendar.start());
        // Setting the date over the link fills the status item as well, with "New Date From Link".
        ASSERT_TRUE(calendar.poke(QStringLiteral("6/1/1994")));
        calendar.settle();
        // The window is opened last, when the calendar is already on the bus.
        TestClientWindow::SetUp();
    }

    CalendarProcess calendar;
};

TEST_F(WithCalendarRunning, LinkFillsTheFieldsStartsNothingAndExitLeavesTheCalendarRunning)
{
    clickLink();

    EXPECT_EQ(field(FormTestCalendar::DateField)->text(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(field(FormTestCalendar::StatusField)->text(), QStringLiteral("New Date From Link"));
    EXPECT_EQ(field(FormTestCalendar::MessageField)->text(), QStringLiteral("Link Established"));
    // The complete list: a "Shell to" entry would mean that the client had tried to start a
    // calendar of its own.
    EXPECT_THAT(messages,
                ElementsAre("Establish DDE Link", "Link Date Field", "Link Status Field", "Link Established"));
    EXPECT_EQ(CalendarOnBus::ownerPid(), calendar.pid());

    // The fields follow the calendar from now on.
    ASSERT_TRUE(calendar.poke(QStringLiteral("12/25/1994")));
    // The new date arrives through the event loop, so it has to be waited for.
    EXPECT_TRUE(TestSupport::waitFor(
        [&] { return field(FormTestCalendar::DateField)->text() == QStringLiteral("12/25/1994"); }));

    clickExit();
    EXPECT_FALSE(form->isVisible());
    // A Close would end the calendar within its 350 ms close delay.
    EXPECT_FALSE(TestSupport::waitFor([&] { return !calendar.isRunning(); }, 1500));
    // The same process still owns the name, so the calendar was neither closed nor replaced.
    EXPECT_EQ(CalendarOnBus::ownerPid(), calendar.pid());
}

TEST_F(WithCalendarRunning, LinkPressedTwiceOnlyRequestsTheDateAgain)
{
    clickLink();
    // Drops the entries of the first press, leaving only those of the second.
    messages.clear();
    clickLink();

    // The two steps "Link Date Field" and "Link Status Field" are missing here, which tells a
    // repeated press from a first one.
    EXPECT_THAT(messages, ElementsAre("Establish DDE Link", "Link Established"));
    // The second press must not cost the client its updates: a later change still has to arrive.
    ASSERT_TRUE(calendar.poke(QStringLiteral("12/25/1994")));
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return field(FormTestCalendar::DateField)->text() == QStringLiteral("12/25/1994")
            && field(FormTestCalendar::StatusField)->text() == QStringLiteral("New Date From Link");
    }));
}

TEST_F(WithCalendarRunning, TheCalendarEndingShowsLinkTerminated)
{
    clickLink();
    // Ends the calendar over the link, in the orderly way; the next test kills it instead.
    ASSERT_TRUE(calendar.date().closeSource());

    // Only the message field is waited for. The status field is read right after, so its text must
    // be in place by then.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return field(FormTestCalendar::MessageField)->text().startsWith(QStringLiteral("Link terminated at "));
    }));
    // The time is not known beforehand, so the patterns check its form, with one or two digits for
    // the hour, and are anchored to allow no other text.
    static const QRegularExpression terminated(
        QStringLiteral("^orvclndr terminated at \\d{1,2}:\\d{2}:\\d{2}\\s?[AP]M$"));
    static const QRegularExpression message(QStringLiteral("^Link terminated at \\d{1,2}:\\d{2}:\\d{2}\\s?[AP]M$"));
    EXPECT_TRUE(terminated.match(field(FormTestCalendar::StatusField)->text()).hasMatch())
        << field(FormTestCalendar::StatusField)->text().toStdString();
    EXPECT_TRUE(message.match(field(FormTestCalendar::MessageField)->text()).hasMatch())
        << field(FormTestCalendar::MessageField)->text().toStdString();
    // The events run above may already have seen it end, when waitForFinished() would answer false.
    ASSERT_TRUE(TestSupport::waitFor([&] { return calendar.process().state() == QProcess::NotRunning; }, 60000));

    // Link again: the calendar beside the client is started and linked afresh.
    ASSERT_TRUE(placeProgram(QStringLiteral("OrvClndr"), Globals.AppPath, QStringLiteral("OrvClndr")));
    // While the old name is still on the bus, the click could find it and not start the new
    // program.
    ASSERT_TRUE(TestSupport::waitFor([] { return !CalendarOnBus::isThere(); }));
    messages.clear();
    clickLink();
    // The message shows the path in lower case, although the file is started under its real name.
    EXPECT_THAT(messages, Contains(QStringLiteral("Shell to ") + calendarProgram().toLower()));
    EXPECT_EQ(field(FormTestCalendar::MessageField)->text(), QStringLiteral("Link Established"));
    // A fresh calendar has been given no date over a link, so its status is empty.
    EXPECT_EQ(field(FormTestCalendar::StatusField)->text(), QString());
}

TEST_F(WithCalendarRunning, ACalendarKilledWhileLinkedIsNoticedToo)
{
    clickLink();
    // A killed process has no chance to say goodbye, so the client has to notice the loss without
    // its help.
    calendar.process().kill();
    ASSERT_TRUE(calendar.process().waitForFinished(5000));

    EXPECT_TRUE(TestSupport::waitFor([&] {
        return field(FormTestCalendar::MessageField)->text().startsWith(QStringLiteral("Link terminated at "));
    }));
    // Unlike after an orderly end, the status keeps its last text and only the message field
    // reports the loss.
    EXPECT_EQ(field(FormTestCalendar::StatusField)->text(), QStringLiteral("New Date From Link"));
}

TEST_F(TestClientWindow, EnterWithNoCalendarRunningStartsTheOneBesideItAndEscClosesIt)
{
    ASSERT_TRUE(placeProgram(QStringLiteral("OrvClndr"), Globals.AppPath, QStringLiteral("OrvClndr")));
    // A calendar already on the bus would be linked to directly, and the start would go untested.
    ASSERT_FALSE(CalendarOnBus::isThere());

    QLineEdit *date = field(FormTestCalendar::DateField);
    date->setFocus();
    // Enter in the date field does the same as a click on the link button.
    QTest::keyClick(date, Qt::Key_Return);

    EXPECT_THAT(messages, Contains(QStringLiteral("Shell to ") + calendarProgram().toLower()));
    EXPECT_EQ(field(FormTestCalendar::MessageField)->text(), QStringLiteral("Link Established"));
    // The Enter itself never reaches the field.
    EXPECT_THAT(date->text().toStdString(), Not(testing::HasSubstr("\n")));
    // Kept so that the end of this very process can be checked after the window has closed.
    const qint64 started = CalendarOnBus::ownerPid();
    ASSERT_NE(started, 0);
    // Both sides are resolved paths, so a symbolic link in the test directory makes no difference.
    EXPECT_EQ(CalendarOnBus::programOf(started), QFileInfo(calendarProgram()).canonicalFilePath());

    // Never started as a process: only its link is used, as a second client that asks the running
    // calendar for its date.
    CalendarProcess view;
    LinkClient &link = view.date();
    // The topic is written as application and topic with a bar between them.
    link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    link.setItem(LinkNames::DateItem);
    ASSERT_TRUE(link.setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(date->text(), view.caption()) << "the date field shows the calendar's date";

    // Esc closes the window and also the calendar, because this client started it. A calendar that
    // was running beforehand is left alone, as the first test shows.
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(TestSupport::waitFor([] { return !CalendarOnBus::isThere(); }, 5000));
    // Signal 0 sends nothing and only asks whether the process exists; a result other than 0 means
    // that it is gone. The name can leave the bus before the process has ended, so both are waited
    // for.
    EXPECT_TRUE(TestSupport::waitFor([&] { return ::kill(pid_t(started), 0) != 0; }, 5000));
}

// Calendar files that cannot be started: the 3-D box with the path, nothing started.
class NoStartableCalendar : public TestClientWindow, public testing::WithParamInterface<bool>
{};

TEST_P(NoStartableCalendar, ShowsTheThreeDBoxWithThePathAndStartsNothing)
{
    // False leaves the directory without a calendar, true puts in a file that lacks the right to
    // be executed.
    const bool fileThere = GetParam();
    if (fileThere) {
        TestSupport::store(calendarProgram(), "not a program\n");
        QFile::setPermissions(calendarProgram(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Has to exist before the click, which does not return until the box has been answered.
    BoxCatcher box(QStringLiteral("Form3DMsgBox"));
    clickLink();

    EXPECT_EQ(box.count, 1);
    // The box gives the path in its real case, unlike the "Shell to" message.
    EXPECT_EQ(box.text, QStringLiteral("Could Not Start Calendar, file: ") + calendarProgram());
    EXPECT_EQ(box.title, NoAnswerTitle);
    // "Shell to" appears only when there is a file to try, so a missing one is found out before
    // any start.
    if (fileThere)
        EXPECT_THAT(messages,
                    ElementsAre("Establish DDE Link", QStringLiteral("Shell to ") + calendarProgram().toLower()));
    else
        EXPECT_THAT(messages, ElementsAre("Establish DDE Link"));
    // The client must not count a failed start as a calendar of its own.
    EXPECT_FALSE(form->calendarStarted());
    // The box comes once the start has failed: no process ran that could take the name later.
    EXPECT_FALSE(CalendarOnBus::isThere());
}

INSTANTIATE_TEST_SUITE_P(Files, NoStartableCalendar, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "NotExecutable" : "Missing"; });

// A calendar program that starts but whose link never appears.
struct SilentCalendar
{
    const char *name;
    // True uses the fake program that takes the bus name but publishes no object, false a script
    // that only sleeps. The client must give up in both cases.
    bool takesBusName;
};

class CalendarWithoutLink : public TestClientWindow, public testing::WithParamInterface<SilentCalendar>
{
protected:
    void TearDown() override
    {
        // The script owns no bus name, so CalendarOnBus::stop() cannot find it; it leaves its
        // process number in this file. With the fake program there is no such file and the base
        // class does the work.
        QFile pidFile(Globals.AppPath + QStringLiteral("pid"));
        if (pidFile.open(QIODevice::ReadOnly))
            ::kill(pid_t(pidFile.readAll().trimmed().toLongLong()), SIGTERM);
        TestClientWindow::TearDown();
    }
};

TEST_P(CalendarWithoutLink, ShowsLinkFailedInTheStandardBox)
{
    if (GetParam().takesBusName) {
        ASSERT_TRUE(placeProgram(QStringLiteral("orv_fakecalendar"), Globals.AppPath, QStringLiteral("OrvClndr")));
    } else {
        // The script writes its number beside itself, which is AppPath, where TearDown looks. exec
        // keeps the process number, so the signal reaches the sleep itself.
        TestSupport::store(calendarProgram(), "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30\n");
        QFile::setPermissions(calendarProgram(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Shortens the wait for a link that will not come, to keep the test quick.
    form->setStartWaitMs(1500);
    // Another box than for a program that cannot be started, so the object name differs too.
    BoxCatcher box(QStringLiteral("LinkFailed"));
    clickLink();

    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.text, QStringLiteral("Link Failed"));
    EXPECT_EQ(box.title, NoAnswerTitle);
    EXPECT_EQ(field(FormTestCalendar::MessageField)->text(), QStringLiteral("Link Failed - ") + NoAnswer);
    EXPECT_THAT(messages, Contains(QStringLiteral("Shell to ") + calendarProgram().toLower()));
}

INSTANTIATE_TEST_SUITE_P(Fakes, CalendarWithoutLink,
                         testing::Values(SilentCalendar{"NoBusName", false}, SilentCalendar{"NameWithoutWindow", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Clicking into the status or message field leaves the caret in the date field.
class FieldFocus : public TestClientWindow, public testing::WithParamInterface<int>
{};

TEST_P(FieldFocus, AClickIntoAnotherFieldPutsTheCaretBackIntoTheDateField)
{
    QLineEdit *date = field(FormTestCalendar::DateField);
    QLineEdit *clicked = field(GetParam());
    // Some known text, so that a key going to the wrong field would show.
    clicked->setText(QStringLiteral("something"));
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(5, clicked->height() / 2));

    EXPECT_EQ(QApplication::focusWidget(), date);
    // The caret stands behind the last character, which is why the x typed below ends up at the
    // end of the date.
    EXPECT_EQ(date->cursorPosition(), date->text().size());
    // The colours follow the focus: window background for the date field, light grey for the field
    // that was clicked.
    EXPECT_EQ(date->palette().color(QPalette::Base), VbColor::toColor(VbColor::WindowBackground));
    EXPECT_EQ(clicked->palette().color(QPalette::Base), VbColor::toColor(VbColor::LightGrey));
    // Typing goes to the date field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    // Unchanged text proves that the key did not reach the clicked field.
    EXPECT_EQ(clicked->text(), QStringLiteral("something"));
    EXPECT_TRUE(date->text().endsWith(QLatin1Char('x')));
}

INSTANTIATE_TEST_SUITE_P(OtherFields, FieldFocus,
                         testing::Values(int(FormTestCalendar::StatusField), int(FormTestCalendar::MessageField)));

TEST_F(TestClientWindow, OpensOnTodayWithTheLinkButtonFocusedAndTabStaysInTheDateField)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Test Calendar"));
    EXPECT_FALSE(form->windowIcon().pixmap(32, 32).toImage().allGray()) << "the diary in colour";
    // Picture buttons: the diary, the EXIT sign (32 x 19), the question mark; no captions.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(button(i)->text().isEmpty());
        EXPECT_FALSE(button(i)->icon().isNull());
    }
    EXPECT_EQ(button(FormTestCalendar::ExitButton)->iconSize(), QSize(32, 19));
    // A fixed date, so what the window opens on must not depend on the day the test runs.
    EXPECT_EQ(field(FormTestCalendar::DateField)->text(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(QApplication::focusWidget(), button(FormTestCalendar::LinkButton));
    QStringList order;
    // Notes the focused control before each Tab, which gives the three buttons; the two entries
    // after the loop are the date field and, one Tab later, the date field again.
    for (int i = 0; i < 3; ++i) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    order.append(QApplication::focusWidget()->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.append(QApplication::focusWidget()->objectName());
    EXPECT_THAT(order, ElementsAre("Command3D1_0", "Command3D1_1", "Command3D1_2", "Text1_0", "Text1_0"));
}

TEST_F(TestClientWindow, ButtonsStayCentredWhenTheWindowIsResizedAndTheirFramesGoWithThem)
{
    // Three steps instead of one, so that rounding errors or leftover frames would add up.
    for (int step = 1; step <= 3; ++step) {
        form->resize(form->width() + 100, form->height());
        // Lets the event loop run, so each resize is worked off before the next.
        QTest::qWait(10);
    }
    SSCommand *link = button(FormTestCalendar::LinkButton);
    SSCommand *exit = button(FormTestCalendar::ExitButton);
    SSCommand *help = button(FormTestCalendar::HelpButton);
    EXPECT_NEAR(exit->geometry().center().x(), form->width() / 2, 1);
    // The gaps on both sides of the exit button are equal; one pixel is allowed for rounding.
    EXPECT_NEAR(exit->x() - link->geometry().right(), help->x() - exit->geometry().right(), 1);
    EXPECT_EQ(link->y(), help->y());

    // One frame of four lines around each field and button, where it stands now.
    const auto &lines = WindowDrawing::of(form.get())->lines();
    // Three fields and three buttons with four lines each make 24. Frames left behind from an
    // earlier width would raise the number.
    EXPECT_EQ(lines.size(), 6 * 4);
    const QRect exitTwips = FormGeometry::control(exit);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const WindowDrawing::Line &line) {
        // The frame lies just outside the button, so a line starting within 30 twips of its top
        // left corner is close enough; one from the old position would be far off.
        return std::abs(line.twips.x1() - exitTwips.left()) <= 30 && std::abs(line.twips.y1() - exitTwips.top()) <= 30;
    }));
}

TEST_F(TestClientWindow, F1AndTheHelpButtonOpenTheClientsHelpPageAndExitClosesIt)
{
    QTest::keyClick(field(FormTestCalendar::DateField), Qt::Key_F1);
    // Stops here if no viewer opened, as the next lines use the pointer.
    ASSERT_NE(ActiveHelpViewer(), nullptr);
    EXPECT_TRUE(ActiveHelpViewer()->isVisible());
    EXPECT_EQ(ActiveHelpViewer()->currentTopic(), QStringLiteral("1015"));
    // Closed in between, so that the viewer found after the click was opened by the help button
    // and not by F1.
    ActiveHelpViewer()->close();

    QTest::mouseClick(button(FormTestCalendar::HelpButton), Qt::LeftButton);
    ASSERT_NE(ActiveHelpViewer(), nullptr);
    EXPECT_EQ(ActiveHelpViewer()->currentTopic(), QStringLiteral("1015"));

    clickExit();
    // Exit has to take the open help window along with the client's own.
    EXPECT_EQ(ActiveHelpViewer(), nullptr);
}

} // namespace
