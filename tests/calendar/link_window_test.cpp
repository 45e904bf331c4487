// The link behaviour inside the calendar window: what the window shows, the
// beep, and the order of the writes, driven through the window's link items.
#include "badpokes.h"
#include "platform/screen/beep.h"
#include "calendar/celllook.h"
#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"
#include "dialogs/message3dstate.h"
#include "support/messageask.h"
#include "calendar/monthgrid.h"
#include "support/state/programstate.h"
#include "platform/widgets3d/sspanel.h"
#include "common/testsupport.h"
#include "platform/widgets3d/vbcolor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using testing::ElementsAre;
using testing::Pair;

namespace {

using Writes = std::vector<std::pair<QString, QString>>;

const QString DateItem = QStringLiteral("TextLinkCalendar");
const QString StatusItem = QStringLiteral("TextLinkStatus");

class CalendarWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::resetProgram(QDate(1994, 6, 1));
        calendar = std::make_unique<FormCalendar>();
        QObject::connect(calendar->link(), &LinkSource::itemWritten, calendar.get(),
                         [this](const QString &item, const QString &value) { writes.emplace_back(item, value); });
    }

    void showCalendar()
    {
        calendar->show();
        ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));
        QCoreApplication::processEvents();
        writes.clear();
    }

    // What a linked program's poke does: the adaptor sets the property.
    void poke(const QString &text) { calendar->link()->setProperty("TextLinkCalendar", text); }

    QString panel(const char *name) const
    {
        return calendar->findChild<SSPanel *>(QLatin1String(name))->caption();
    }

    std::unique_ptr<FormCalendar> calendar;
    Writes writes;
};

TEST_F(CalendarWindow, FirstDisplayWritesTheCaptionOnly)
{
    showCalendar();
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(calendar->link()->caption(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(calendar->link()->textLinkCalendar(), QString());
    EXPECT_EQ(calendar->tag(), QString());
    EXPECT_TRUE(writes.empty());
}

TEST_F(CalendarWindow, DatePokedBeforeTheFirstDisplayIsTheStartDate)
{
    EXPECT_EQ(calendar->link()->caption(), QStringLiteral("Orvan Calendar"));
    poke(QStringLiteral("12/25/1994"));
    calendar->show();
    ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 12, 25));
    EXPECT_EQ(calendar->link()->textLinkStatus(), QStringLiteral("Date From Link: 12/25/1994"));
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("12/25/1994"));
}

TEST_F(CalendarWindow, PokeOfDecember25ShowsDecemberWithThe25thHighlighted)
{
    showCalendar();
    poke(QStringLiteral("12/25/94"));

    EXPECT_THAT(writes, ElementsAre(Pair(DateItem, QStringLiteral("12/25/94")),
                                    Pair(StatusItem, QStringLiteral("New Date From Link")),
                                    Pair(DateItem, QStringLiteral("12/25/1994"))));
    EXPECT_EQ(panel("Panel3DMonth"), QStringLiteral("December"));
    EXPECT_EQ(panel("Panel3DYear"), QStringLiteral("1994"));
    DayBox *selected = calendar->dayBox(calendar->selectedBox());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->text(), QStringLiteral("25"));
    EXPECT_EQ(selected->palette().color(QPalette::Window), VbColor::toColor(CellLooks::selected().back));
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("12/25/1994"));
}

TEST_F(CalendarWindow, OwnDateChangesWriteTheItemWithoutMovingAgain)
{
    showCalendar();
    // Across the edges of the supported years too: what is written must read back.
    for (const QString &start : {QStringLiteral("1/15/0100"), QStringLiteral("11/15/9999"),
                                 QStringLiteral("1/31/2000")}) {
        poke(start);
        writes.clear();
        const QDate before = *Globals.CurrentDate;
        calendar->NextMonth();
        ASSERT_EQ(writes.size(), 1u) << start.toStdString();
        EXPECT_EQ(writes[0].first, DateItem);
        EXPECT_EQ(*Globals.CurrentDate, *DateStep::NextMonth(before));
        EXPECT_EQ(writes[0].second, calendar->windowTitle());
    }
}

TEST_F(CalendarWindow, WriteFromAnotherWindowMovesLikeAPoke)
{
    showCalendar();
    // The holiday schedule moves the calendar by writing its date item.
    calendar->link()->setTextLinkCalendar(QStringLiteral("7/4/1994"));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 7, 4));
    EXPECT_THAT(writes, ElementsAre(Pair(DateItem, QStringLiteral("7/4/1994")),
                                    Pair(StatusItem, QStringLiteral("New Date From Link")),
                                    Pair(DateItem, QStringLiteral("7/4/1994"))));
}

TEST_F(CalendarWindow, KeyStepWritesTheDateThenItsStatus)
{
    showCalendar();
    QTest::keyClick(calendar.get(), Qt::Key_PageUp);
    EXPECT_THAT(writes, ElementsAre(Pair(DateItem, QStringLiteral("7/1/1994")),
                                    Pair(StatusItem, QStringLiteral("Date Changed by Key or Menu"))));
}

TEST_F(CalendarWindow, EscHidesAtOnceAndAnnouncesTheEndAfter350ms)
{
    showCalendar();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(calendar.get(), Qt::Key_Escape);
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_TRUE(writes.empty());

    ASSERT_TRUE(TestSupport::waitFor([&] { return !writes.empty(); }, 5000));
    EXPECT_GE(clock.elapsed(), 350);
    EXPECT_EQ(writes.back().first, StatusItem);
    static const QRegularExpression terminated(QStringLiteral("^orvclndr terminated at \\d{1,2}:\\d{2}:\\d{2}"));
    EXPECT_TRUE(terminated.match(writes.back().second).hasMatch()) << writes.back().second.toStdString();

    // Nothing may follow the terminated text.
    poke(QStringLiteral("12/25/1994"));
    calendar->SetStatus(QStringLiteral("late"));
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_FALSE(calendar->findChild<QTimer *>(QStringLiteral("TimerForClose"))->isActive());
}

TEST_F(CalendarWindow, NothingFollowsTheEndWhileAFailedSaveAsks)
{
    showCalendar();
    // The settings cannot be written; while the box asks, a linked program pokes.
    Globals.AppPath = QStringLiteral("/nonexistent-orvan-dir/");
    int asked = 0;
    MessageAsk::SetFunction([&](const QString &, int, const QString &) {
        ++asked;
        poke(QStringLiteral("12/25/1994"));
        return MessageStyle::IDIGNORE;
    });
    calendar->Terminate();
    MessageAsk::SetFunction({});

    EXPECT_GT(asked, 0);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().first, StatusItem);
    EXPECT_TRUE(writes.back().second.startsWith(QStringLiteral("orvclndr terminated at ")));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 1));
}

// A poke that was on its way when the calendar began to end is refused with an
// error; a success would tell the client of a date that is never applied.
TEST_F(CalendarWindow, APokeArrivingWhileEndingGetsAnError)
{
    showCalendar();
    ASSERT_TRUE(calendar->link()->isPublished());
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("poker"));
    ASSERT_TRUE(client.isConnected());
    QDBusMessage set = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                      QStringLiteral("/FormCalendar"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Set"));
    set << QStringLiteral("org.orvan.OrvClndr.FormCalendar") << QStringLiteral("TextLinkCalendar")
        << QVariant::fromValue(QDBusVariant(QStringLiteral("12/25/1994")));
    QDBusPendingCall pending = client.asyncCall(set);
    // Long enough for the call to reach this program and wait in its queue.
    QThread::msleep(300);
    calendar->Terminate();
    pending.waitForFinished();
    QDBusConnection::disconnectFromBus(QStringLiteral("poker"));

    EXPECT_TRUE(pending.isError());
    EXPECT_EQ(pending.error().name(), QStringLiteral("org.orvan.OrvClndr.Error.Ending"));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 1));
    EXPECT_TRUE(writes.back().second.startsWith(QStringLiteral("orvclndr terminated at ")));
}

class BadPokeToWindow : public CalendarWindow, public testing::WithParamInterface<BadPoke> {};

TEST_P(BadPokeToWindow, BeepsSaysBadDateAndKeepsTheDate)
{
    showCalendar();
    const int beeps = BeepCount();
    const QString caption = calendar->windowTitle();

    poke(GetParam().text);

    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(calendar->link()->textLinkStatus(), QStringLiteral("Bad Date, Reenter"));
    EXPECT_EQ(*Globals.CurrentDate, QDate(1994, 6, 1));
    EXPECT_EQ(calendar->windowTitle(), caption);
    EXPECT_EQ(panel("Panel3DMonth"), QStringLiteral("June"));
    EXPECT_EQ(calendar->link()->textLinkCalendar(), GetParam().text);
    EXPECT_TRUE(calendar->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Texts, BadPokeToWindow, testing::ValuesIn(badPokes()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
