// The client side of the link against sources on the test's private bus.
#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"
#include "common/linksourcethread.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Checks how a link client opens, uses and loses a conversation, and which error number each
// failure leaves in lastError(). Each test sets topic and item first, then calls setMode, which
// does the connecting. Where a source is needed, it runs in a LinkSourceThread and must own its
// bus name before the client connects.
const QString CalendarTopic = QStringLiteral("OrvClndr|FormCalendar");

// Returns the caller's own link, so setMode can be chained onto it; nothing is opened yet.
LinkClient *dateLink(LinkClient &link)
{
    link.setTopic(CalendarTopic);
    link.setItem(LinkNames::DateItem);
    return &link;
}

TEST(LinkClientErrors, NobodyOwningTheNameIsNoProgramAnswered)
{
    LinkClient link;
    EXPECT_FALSE(dateLink(link)->setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(link.lastError().number, 282);
    EXPECT_EQ(link.lastError().text, QStringLiteral("No program answered the conversation request"));
    EXPECT_EQ(link.mode(), LinkClient::Mode::None);
}

TEST(LinkClientErrors, NameWithoutTheTopicIsNoProgramAnsweredAfterWaiting)
{
    LinkSourceThread source(-1);
    source.start();
    ASSERT_TRUE(source.waitUntilNamed());
    LinkClient link;
    // Keeps the test short: this topic never turns up, so the client waits out its whole limit.
    link.setObjectWaitMs(200);
    EXPECT_FALSE(dateLink(link)->setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(link.lastError().number, 282);
}

TEST(LinkClient, WaitsForATopicThatAppearsSoonAfterTheName)
{
    // The topic follows the name by 300 ms, so the client's default wait has to be longer than
    // that.
    LinkSourceThread source(300);
    source.start();
    ASSERT_TRUE(source.waitUntilNamed());
    LinkClient link;
    ASSERT_TRUE(dateLink(link)->setMode(LinkClient::Mode::Manual)) << link.lastError().text.toStdString();
    // An empty string is still an answer; a failed request would hold no value and compare
    // unequal.
    EXPECT_EQ(link.request(), QString());
    EXPECT_TRUE(link.poke(QStringLiteral("12/25/1994")));
    EXPECT_EQ(link.request(), QStringLiteral("12/25/1994"));
}

TEST(LinkClientErrors, LinkOffIsNoConversationOpen)
{
    LinkClient link;
    dateLink(link);
    EXPECT_FALSE(link.request().has_value());
    EXPECT_EQ(link.lastError().number, 293);
    EXPECT_EQ(link.lastError().text, QStringLiteral("No conversation open"));
    EXPECT_FALSE(link.poke(QStringLiteral("12/25/1994")));
    EXPECT_EQ(link.lastError().number, 293);
}

TEST(LinkClientErrors, SourceLeavingClosesTheConversation)
{
    LinkSourceThread source(0);
    source.start();
    ASSERT_TRUE(source.waitUntilNamed());
    LinkClient link;
    ASSERT_TRUE(dateLink(link)->setMode(LinkClient::Mode::Automatic));
    // The spy has to be in place before the source stops, or the signal could be missed.
    QSignalSpy closed(&link, &LinkClient::conversationClosed);
    source.stop();
    ASSERT_TRUE(TestSupport::waitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(link.request().has_value());
    EXPECT_EQ(link.lastError().number, 293);
}

TEST(LinkClientErrors, OtherRefusalsCarryTheBusText)
{
    LinkSourceThread source(0);
    source.start();
    ASSERT_TRUE(source.waitUntilNamed());
    LinkClient link;
    link.setTopic(CalendarTopic);
    // This item accepts a link but refuses a poke, whereas the unknown item below already fails in
    // setMode.
    link.setItem(LinkNames::StatusItem);
    ASSERT_TRUE(link.setMode(LinkClient::Mode::Manual));
    EXPECT_FALSE(link.poke(QStringLiteral("x")));
    EXPECT_EQ(link.lastError().number, 285);
    EXPECT_FALSE(link.lastError().text.isEmpty());

    LinkClient unknown;
    unknown.setTopic(CalendarTopic);
    unknown.setItem(QStringLiteral("NoSuchItem"));
    EXPECT_FALSE(unknown.setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(unknown.lastError().number, 285);
}

TEST(LinkClientErrors, TopicWithoutApplicationIsRefused)
{
    LinkClient link;
    // No source runs here, yet the error is 285 and not 282: the missing "|" decides the outcome,
    // not the absent program.
    link.setTopic(QStringLiteral("FormCalendar"));
    link.setItem(LinkNames::DateItem);
    EXPECT_FALSE(link.setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(link.lastError().number, 285);
}

} // namespace
