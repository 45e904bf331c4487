// With the calendar's bus service file installed, a client of the link still
// never starts a calendar through the bus: it answers 282 / 293 itself, so a
// program such as the test client can start the calendar it then owns.
#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"
#include "common/linksourcethread.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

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
    // Asked after the calls in question: the bus answers this question only once
    // it has handled them, and it starts a program while it handles the call
    // that asks for it. The stand-in is then the bus's child (through its
    // babysitter) or has left its mark.
    bool busStartedACalendar() const
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QString daemon = QString::number(bus->servicePid(QStringLiteral("org.freedesktop.DBus")).value());
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            // pid (name) state ppid ...: the name may hold spaces, not ')'.
            const QString stat = QString::fromLatin1(
                TestSupport::contentOf(QStringLiteral("/proc/") + pid + QStringLiteral("/stat")));
            const QStringList fields = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
            if (fields.size() > 1 && fields[1] == daemon)
                return true;
        }
        return QFileInfo::exists(startedFile());
    }

    QTemporaryDir marker;
};

} // namespace

TEST_F(AutoStart, TheServiceFileStartsTheCalendarForAnOrdinaryCall)
{
    // The control: a call that lets the bus start the program does start it.
    QDBusMessage call = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath, LinkNames::Interface,
                                                       QStringLiteral("Activate"));
    ASSERT_TRUE(QDBusConnection::sessionBus().send(call));
    EXPECT_TRUE(busStartedACalendar());
    EXPECT_TRUE(TestSupport::waitFor([&] { return QFileInfo::exists(startedFile()); }));
}

TEST_F(AutoStart, NoCalendarRunningIsNoProgramAnsweredAndStartsNothing)
{
    LinkClient link;
    link.setTopic(QStringLiteral("OrvClndr|FormCalendar"));
    link.setItem(LinkNames::DateItem);
    EXPECT_FALSE(link.setMode(LinkClient::Mode::Manual));
    EXPECT_EQ(link.lastError().number, LinkErrors::NoProgramAnswered);
    EXPECT_FALSE(busStartedACalendar());
}

TEST_F(AutoStart, CallsAfterTheCalendarLeftStartNothing)
{
    LinkSourceThread source;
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
    EXPECT_FALSE(busStartedACalendar());
}
