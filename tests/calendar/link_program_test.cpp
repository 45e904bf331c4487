// The date link as a separate program sees it: the real OrvClndr on a private bus.
#include "badpokes.h"
#include "calendarprocess.h"
#include "platform/datetime/datetext.h"
#include "common/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QFile>
#include <QSignalSpy>

#include <csignal>

using Notification = LinkRecorder::Notification;
using testing::ElementsAre;

namespace {

const QString NewDateFromLink = QStringLiteral("New Date From Link");
const QString BadDate = QStringLiteral("Bad Date, Reenter");

class LinkedCalendar : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(calendar.start());
        ASSERT_TRUE(recorder.start());
    }

    // Brings the calendar to 1 June 1994 whatever today is.
    void showJune1()
    {
        ASSERT_TRUE(calendar.poke(QStringLiteral("6/1/1994")));
        ASSERT_EQ(calendar.caption(), QStringLiteral("6/1/1994"));
        // The poke that brings June 1 causes notifications of its own. They have to arrive before
        // clear(), or they would turn up in the log that the test compares.
        calendar.settle();
        recorder.clear();
    }

    // The recorder is declared second and so is destroyed first, while the calendar object is
    // still there.
    CalendarProcess calendar;
    LinkRecorder recorder;
};

TEST_F(LinkedCalendar, StartsOnTodayWithTheItemsAsLoaded)
{
    // Midnight may pass while the caption is fetched, so the day before and the day after the
    // request both count as today.
    const QDate before = QDate::currentDate();
    const QString caption = calendar.caption();
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(caption == DateText::shortDate(before) || caption == DateText::shortDate(after))
        << caption.toStdString();
    // The first display writes the caption only.
    EXPECT_EQ(calendar.request(Items::Date), QString());
    EXPECT_EQ(calendar.request(Items::Status), QString());
    calendar.settle();
    EXPECT_TRUE(recorder.log().isEmpty());
}

TEST_F(LinkedCalendar, PokeOfDecember25WhileJune1IsShownMovesThereAfterTheStatus)
{
    showJune1();
    ASSERT_TRUE(calendar.poke(QStringLiteral("12/25/1994")));
    calendar.settle();

    // The item changes twice: first to the text as poked, then, after the status, to the date the
    // calendar writes on moving.
    EXPECT_THAT(recorder.log(),
                ElementsAre(Notification{Items::Date, QStringLiteral("12/25/1994")},
                            Notification{Items::Status, NewDateFromLink},
                            Notification{Items::Date, QStringLiteral("12/25/1994")}));
    EXPECT_EQ(calendar.caption(), QStringLiteral("12/25/1994"));
    EXPECT_EQ(calendar.request(Items::Date), QStringLiteral("12/25/1994"));
}

TEST_F(LinkedCalendar, PokeWithTwoDigitYearIsRewrittenInTheFullShortDate)
{
    showJune1();
    ASSERT_TRUE(calendar.poke(QStringLiteral("12/25/94")));
    calendar.settle();

    EXPECT_THAT(recorder.log(),
                ElementsAre(Notification{Items::Date, QStringLiteral("12/25/94")},
                            Notification{Items::Status, NewDateFromLink},
                            Notification{Items::Date, QStringLiteral("12/25/1994")}));
}

TEST_F(LinkedCalendar, PokeOfTheCurrentDateGivesNoStatusAndNoMove)
{
    showJune1();
    ASSERT_TRUE(calendar.poke(QStringLiteral("6/1/1994")));
    // The same day in another spelling: what counts is the date and not the text, so this is no
    // move either. Without a move the item is not rewritten and keeps 1994-06-01.
    ASSERT_TRUE(calendar.poke(QStringLiteral("1994-06-01")));
    calendar.settle();

    EXPECT_THAT(recorder.log(),
                ElementsAre(Notification{Items::Date, QStringLiteral("6/1/1994")},
                            Notification{Items::Date, QStringLiteral("1994-06-01")}));
    EXPECT_EQ(calendar.caption(), QStringLiteral("6/1/1994"));
}

TEST_F(LinkedCalendar, ManualLinkReceivesOnlyWhatItRequests)
{
    // A change of the item is not passed on to this client by itself; received fires once, in
    // answer to request().
    QSignalSpy received(&calendar.date(), &LinkClient::received);
    ASSERT_TRUE(calendar.poke(QStringLiteral("12/25/1994")));
    calendar.settle();
    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(calendar.date().request(), QStringLiteral("12/25/1994"));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received[0][0].toString(), QStringLiteral("12/25/1994"));
}

TEST_F(LinkedCalendar, ActivateAnswersAndKeepsTheDate)
{
    showJune1();
    ASSERT_TRUE(calendar.date().activate()) << calendar.date().lastError().text.toStdString();
    EXPECT_EQ(calendar.caption(), QStringLiteral("6/1/1994"));
    EXPECT_TRUE(calendar.isRunning());
}

TEST_F(LinkedCalendar, CloseSendsTheTerminatedTextLastAndEndsTheProgram)
{
    showJune1();
    ASSERT_TRUE(calendar.date().closeSource()) << calendar.date().lastError().text.toStdString();
    ASSERT_TRUE(calendar.process().waitForFinished(10000));
    EXPECT_EQ(calendar.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.process().exitCode(), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !recorder.log().isEmpty(); }));
    // Lets in anything queued behind the first notification as well, so that a size of 1 shows the
    // terminated text was the only one.
    QCoreApplication::processEvents();

    ASSERT_EQ(recorder.log().size(), 1);
    const Notification last = recorder.log().last();
    EXPECT_EQ(last.item, Items::Status);
    static const QRegularExpression terminated(
        QStringLiteral("^orvclndr terminated at \\d{1,2}:\\d{2}:\\d{2}\\s?[AP]M$"));
    EXPECT_TRUE(terminated.match(last.value).hasMatch()) << last.value.toStdString();
}

TEST_F(LinkedCalendar, APokeLongerThanAnyDateTextIsRefused)
{
    showJune1();
    // Unlike a bad date, which is taken and answered with a status, an overlong text makes poke()
    // itself fail, and neither the date nor the status is announced. The second length is 1048576
    // characters.
    for (const int length : {257, 1 << 20}) {
        EXPECT_FALSE(calendar.poke(QString(length, QLatin1Char('7')))) << length;
        EXPECT_EQ(calendar.date().lastError().number, LinkErrors::SourceRefused) << length;
    }
    calendar.settle();
    EXPECT_TRUE(recorder.log().isEmpty());
    EXPECT_EQ(calendar.request(Items::Date), QStringLiteral("6/1/1994"));
}

// A kill, a shutdown or a closed terminal ends the calendar as a close does:
// the terminated text goes out last and the settings are saved.
class EndingBySignal : public testing::TestWithParam<int>
{};

TEST_P(EndingBySignal, RunsTerminate)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start());
    LinkRecorder recorder;
    ASSERT_TRUE(recorder.start());
    // No settings file may exist yet, so that what is read at the end was written by this
    // calendar.
    ASSERT_FALSE(QFile::exists(calendar.settingsFile()));

    ASSERT_EQ(::kill(pid_t(calendar.pid()), GetParam()), 0);
    ASSERT_TRUE(calendar.process().waitForFinished(10000));
    // A signal left to its default action would kill the process and give CrashExit; NormalExit
    // with code 0 shows that the calendar caught it and closed down by itself.
    EXPECT_EQ(calendar.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.process().exitCode(), 0);
    // The process can be gone before its last notification has been handled here, so the recorder
    // is waited for separately.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !recorder.statuses().isEmpty(); }));
    EXPECT_TRUE(recorder.statuses().last().value.startsWith(QStringLiteral("orvclndr terminated at ")));
    const QByteArray saved = TestSupport::contentOf(calendar.settingsFile());
    EXPECT_TRUE(saved.startsWith("[Calendar]\nLeft=")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nHolidays Height=6800\n")) << saved.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingBySignal, testing::Values(SIGTERM, SIGHUP),
                         [](const auto &info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP"); });

// One calendar takes every bad poke in turn: each must leave it running and where it was.
class BadPokeToProgram : public testing::TestWithParam<BadPoke>
{
protected:
    static void SetUpTestSuite()
    {
        // Both pointers are set before the first ASSERT, so TearDownTestSuite can delete the
        // objects even if the start fails. The poke of June 1 gives the date that each bad poke
        // must leave in place.
        calendar = new CalendarProcess;
        recorder = new LinkRecorder;
        ASSERT_TRUE(calendar->start());
        ASSERT_TRUE(recorder->start());
        ASSERT_TRUE(calendar->poke(QStringLiteral("6/1/1994")));
    }
    static void TearDownTestSuite()
    {
        delete recorder;
        delete calendar;
    }

    static CalendarProcess *calendar;
    static LinkRecorder *recorder;
};

CalendarProcess *BadPokeToProgram::calendar = nullptr;
LinkRecorder *BadPokeToProgram::recorder = nullptr;

TEST_P(BadPokeToProgram, IsRefusedWithBadDateAndTheDateStays)
{
    ASSERT_TRUE(calendar && calendar->isRunning());
    calendar->settle();
    // The log is shared too and still holds the notifications of the test before, or of the poke
    // in SetUpTestSuite.
    recorder->clear();

    // poke() succeeds, as the bad text is a valid write; the refusal shows only in the status that
    // follows. No third notification comes, since there is no move to write back.
    ASSERT_TRUE(calendar->poke(GetParam().text)) << calendar->date().lastError().text.toStdString();
    calendar->settle();

    EXPECT_THAT(recorder->log(),
                ElementsAre(Notification{Items::Date, GetParam().text}, Notification{Items::Status, BadDate}));
    EXPECT_TRUE(calendar->isRunning());
    EXPECT_EQ(calendar->caption(), QStringLiteral("6/1/1994"));
    // The bad text stays in the item.
    EXPECT_EQ(calendar->request(Items::Date), GetParam().text);
}

// The name goes into the test's name in place of an index, so the names in badPokes() must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, BadPokeToProgram, testing::ValuesIn(badPokes()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
