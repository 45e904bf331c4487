// With the calendar's bus service file installed, a client of the link still
// never starts a calendar through the bus: it answers 282 / 293 itself, so a
// program such as the test client can start the calendar it then owns.
#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

// A calendar's link on a connection and thread of its own, until stop().
class Source : public QThread
{
public:
    ~Source() override { stop(); }
    bool waitUntilServing()
    {
        return TestSupport::waitFor([this] { return m_serving.load(); });
    }
    void stop()
    {
        if (isRunning()) {
            m_stop = true;
            wait();
        }
    }

protected:
    void run() override
    {
        const QString name = QStringLiteral("source");
        {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            LinkSource source;
            bus.registerObject(LinkNames::ObjectPath, &source);
            bus.interface()->registerService(LinkNames::Service);
            m_serving = true;
            while (!m_stop)
                QEventLoop().processEvents(QEventLoop::AllEvents, 10);
        }
        QDBusConnection::disconnectFromBus(name);
    }

private:
    std::atomic<bool> m_serving{false};
    std::atomic<bool> m_stop{false};
};

class AutoStart : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(marker.isValid());
        qDBusRegisterMetaType<QMap<QString, QString>>();
        // The service file's program (tests/platform/link/autostart) leaves this file when the bus starts it.
        QDBusMessage update = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("UpdateActivationEnvironment"));
        update << QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("ORV_AUTOSTART_MARKER"), startedFile()}});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(update);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    QString startedFile() const { return marker.filePath(QStringLiteral("started")); }
    bool busStartedACalendar() const { return QFileInfo::exists(startedFile()); }

    QTemporaryDir marker;
};

} // namespace

TEST_F(AutoStart, TheServiceFileStartsTheCalendarForAnOrdinaryCall)
{
    // The control: a call that lets the bus start the program does start it.
    QDBusMessage call = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath, LinkNames::Interface,
                                                       QStringLiteral("Activate"));
    ASSERT_TRUE(QDBusConnection::sessionBus().send(call));
    EXPECT_TRUE(TestSupport::waitFor([&] { return busStartedACalendar(); }));
}

TEST_F(AutoStart, NoCalendarRunningIsNoProgramAnsweredAndStartsNothing)
{
    LinkClient link;
    link.setTopic(QStringLiteral("OrvClndr|FormCalendar"));
    link.setItem(LinkNames::DateItem);
    EXPECT_FALSE(link.setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(link.lastError().number, LinkErrors::NoProgramAnswered);
    QThread::msleep(200);
    EXPECT_FALSE(busStartedACalendar());
}

TEST_F(AutoStart, CallsAfterTheCalendarLeftStartNothing)
{
    Source source;
    source.start();
    ASSERT_TRUE(source.waitUntilServing());
    LinkClient link;
    link.setTopic(QStringLiteral("OrvClndr|FormCalendar"));
    link.setItem(LinkNames::DateItem);
    ASSERT_TRUE(link.setMode(LinkClient::Mode::Manual)) << link.lastError().text.toStdString();

    // The calendar ends; the client has not yet heard (no events ran) and calls on.
    source.stop();
    EXPECT_FALSE(link.request().has_value());
    EXPECT_FALSE(link.poke(QStringLiteral("12/25/1994")));
    EXPECT_FALSE(link.caption().has_value());
    EXPECT_FALSE(link.activate());
    EXPECT_FALSE(link.closeSource());
    QThread::msleep(200);
    EXPECT_FALSE(busStartedACalendar());
}
