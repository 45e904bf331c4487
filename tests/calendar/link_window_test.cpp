// The link behaviour inside the calendar window: what the window shows, the
// beep, and the order of the writes, driven through the window's link items.
#include "badpokes.h"
#include "platform/screen/beep.h"
#include "calendar/controls/celllook.h"
#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"
#include "dialogs/message3dstate.h"
#include "support/messageask.h"
#include "calendar/month/monthgrid.h"
#include "state/programstate.h"
#include "platform/widgets3d/sspanel.h"
#include "common/calendarwindow.h"
#include "common/messageanswer.h"
#include "common/testsupport.h"
#include "platform/widgets3d/vbcolor.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Starts each test from reset state with a window that is made but not yet shown, so that a test
// can act before the first display. The writes list gathers date and status texts in the order
// they are written; a change of the caption item is not among them.
class CalendarWindow : public TestSupport::CalendarWindowTest
{
protected:
    void SetUp() override
    {
        reset();
        make();
    }

    // What a linked program's poke does: the adaptor sets the property.
    void poke(const QString &text) { window->link()->setProperty("TextLinkCalendar", text); }

    QString panel(const char *name) const { return window->findChild<SSPanel *>(QLatin1String(name))->caption(); }
};

TEST_F(CalendarWindow, FirstDisplayWritesTheCaptionOnly)
{
    show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(window->link()->caption(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(window->link()->textLinkCalendar(), QString());
    EXPECT_EQ(window->tag(), QString());
    EXPECT_TRUE(writes.empty());
}

// A date already in the item at the first display becomes the start date and gets a status of its
// own, Date From Link with the date, in place of the New Date From Link of later pokes.
TEST_F(CalendarWindow, DatePokedBeforeTheFirstDisplayIsTheStartDate)
{
    EXPECT_EQ(window->link()->caption(), QStringLiteral("Orvan Calendar"));
    poke(QStringLiteral("12/25/1994"));
    window->show();
    // The current date is empty until the first display has worked through; waiting keeps the next
    // line from reading an empty optional.
    ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 12, 25));
    EXPECT_EQ(window->link()->textLinkStatus(), QStringLiteral("Date From Link: 12/25/1994"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("12/25/1994"));
}

TEST_F(CalendarWindow, PokeOfDecember25ShowsDecemberWithThe25thHighlighted)
{
    show();
    poke(QStringLiteral("12/25/94"));

    // The first write is the text exactly as poked, the last the date the calendar settled on:
    // 12/25/94 comes back as 12/25/1994.
    EXPECT_EQ(writes,
              (QStringList{date(QStringLiteral("12/25/94")), status(QStringLiteral("New Date From Link")),
                           date(QStringLiteral("12/25/1994"))}));
    EXPECT_EQ(panel("Panel3DMonth"), QStringLiteral("December"));
    EXPECT_EQ(panel("Panel3DYear"), QStringLiteral("1994"));
    DayBox *selected = window->dayBox(window->selectedBox());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->text(), QStringLiteral("25"));
    EXPECT_EQ(Painted(selected).back.rgb(), VbColor::toColor(CellLooks::selected().back).rgb());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("12/25/1994"));
}

TEST_F(CalendarWindow, OwnDateChangesWriteTheItemWithoutMovingAgain)
{
    show();
    // Across the edges of the supported years too: what is written must read back.
    for (const QString &start :
         {QStringLiteral("1/15/0100"), QStringLiteral("11/15/9999"), QStringLiteral("1/31/2000")}) {
        poke(start);
        // Drops the writes of the poke, so that only those of NextMonth are left.
        writes.clear();
        const QDate before = *Globals.CurrentDate;
        window->NextMonth();
        // A move of the program's own writes the date once. A second entry or a status here would
        // mean that the write was taken for a poke.
        EXPECT_EQ(writes, QStringList{date(window->windowTitle())}) << start.toStdString();
        EXPECT_EQ(*Globals.CurrentDate, *DateStep::NextMonth(before));
    }
}

TEST_F(CalendarWindow, WriteFromAnotherWindowMovesLikeAPoke)
{
    show();
    // The holiday schedule moves the calendar by writing its date item.
    window->link()->setTextLinkCalendar(QStringLiteral("7/4/1994"));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 7, 4));
    // The text is already in its final form, yet it is written back a second time, as after a
    // poke.
    EXPECT_EQ(writes,
              (QStringList{date(QStringLiteral("7/4/1994")), status(QStringLiteral("New Date From Link")),
                           date(QStringLiteral("7/4/1994"))}));
}

TEST_F(CalendarWindow, KeyStepWritesTheDateThenItsStatus)
{
    show();
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    // Page Up goes a month forward. The status follows the single date write, whereas after a poke
    // it stands between two.
    EXPECT_EQ(writes,
              (QStringList{date(QStringLiteral("7/1/1994")), status(QStringLiteral("Date Changed by Key or Menu"))}));
}

TEST_F(CalendarWindow, EscHidesAtOnceAndAnnouncesTheEndAfter350ms)
{
    show();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    // The window is gone at once but the end text is still to come: a timer writes it later.
    EXPECT_TRUE(writes.empty());

    ASSERT_TRUE(TestSupport::waitFor([&] { return !writes.empty(); }, 5000));
    EXPECT_GE(clock.elapsed(), 350);
    static const QRegularExpression terminated(
        QStringLiteral("^status: orvclndr terminated at \\d{1,2}:\\d{2}:\\d{2}"));
    EXPECT_TRUE(terminated.match(writes.back()).hasMatch()) << writes.back().toStdString();

    // Nothing may follow the terminated text.
    poke(QStringLiteral("12/25/1994"));
    window->SetStatus(QStringLiteral("late"));
    // Still only the terminated text: neither the poke nor the status was recorded. The stopped
    // timer shows that no second end text is due.
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_FALSE(window->findChild<QTimer *>(QStringLiteral("TimerForClose"))->isActive());
}

TEST_F(CalendarWindow, NothingFollowsTheEndWhileAFailedSaveAsks)
{
    show();
    // The settings cannot be written; while the box asks, a linked program pokes.
    Globals.AppPath = QStringLiteral("/nonexistent-orvan-dir/");
    // Counts the questions, since without one the poke would never be made and the test would
    // prove nothing.
    int asked = 0;
    {
        TestSupport::MessageAnswer ignore([&](const QString &, int, const QString &) {
            ++asked;
            poke(QStringLiteral("12/25/1994"));
            return MessageStyle::IDIGNORE;
        });
        window->Terminate();
    }

    EXPECT_GT(asked, 0);
    ASSERT_FALSE(writes.empty());
    EXPECT_TRUE(writes.back().startsWith(status(QStringLiteral("orvclndr terminated at "))));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 1));
}

// A poke that was on its way when the calendar began to end is refused with an
// error; a success would tell the client of a date that is never applied.
TEST_F(CalendarWindow, APokeArrivingWhileEndingGetsAnError)
{
    show();
    ASSERT_TRUE(window->link()->isPublished());
    // A second connection under its own name, so that the poke travels over the bus as from
    // another program.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("poker"));
    ASSERT_TRUE(client.isConnected());
    // The unique name of this program's connection is the target, so the call cannot land at
    // another calendar that owns the public name.
    QDBusMessage set = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                      QStringLiteral("/FormCalendar"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Set"));
    set << QStringLiteral("org.orvan.OrvClndr.FormCalendar") << QStringLiteral("TextLinkCalendar")
        << QVariant::fromValue(QDBusVariant(QStringLiteral("12/25/1994")));
    // Asynchronous because this thread must itself answer the call; a blocking call would wait for
    // a reply that nobody can send.
    QDBusPendingCall pending = client.asyncCall(set);
    // The bus library answers Ping itself, as it reads the calls in order: once
    // it has, the poke is in this program's queue.
    const QDBusMessage ping = client.call(
        QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(), QStringLiteral("/"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    ASSERT_EQ(ping.type(), QDBusMessage::ReplyMessage) << ping.errorMessage().toStdString();
    // No event loop has run since the poke arrived, so Terminate starts with the call still
    // undelivered.
    window->Terminate();
    pending.waitForFinished();
    QDBusConnection::disconnectFromBus(QStringLiteral("poker"));

    EXPECT_TRUE(pending.isError());
    // The name tells a deliberate refusal from a timeout or a missing object.
    EXPECT_EQ(pending.error().name(), QStringLiteral("org.orvan.OrvClndr.Error.Ending"));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 1));
    EXPECT_TRUE(writes.back().startsWith(status(QStringLiteral("orvclndr terminated at "))));
}

class BadPokeToWindow : public CalendarWindow, public testing::WithParamInterface<BadPoke>
{};

TEST_P(BadPokeToWindow, BeepsSaysBadDateAndKeepsTheDate)
{
    show();
    // Beeps are counted from the number before the poke, since the counter may already stand above
    // zero.
    const int beeps = BeepCount();
    const QString caption = window->windowTitle();

    poke(GetParam().text);

    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(window->link()->textLinkStatus(), QStringLiteral("Bad Date, Reenter"));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 1));
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(panel("Panel3DMonth"), QStringLiteral("June"));
    // The item keeps the refused text, unlike the title and the month panel, which stay with the
    // old date.
    EXPECT_EQ(window->link()->textLinkCalendar(), GetParam().text);
    EXPECT_TRUE(window->isVisible());
}

// The name of each text becomes the end of the test name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, BadPokeToWindow, testing::ValuesIn(badPokes()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
