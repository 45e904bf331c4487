#include "platform/link/linknames.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>

namespace {

// Stands in for a calendar that is already running, and counts how often it is activated.
class RunningCopy : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvan.OrvClndr.FormCalendar")

public:
    int activations = 0;

public slots:
    void Activate() { ++activations; }
};

bool ownsCalendarName()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(LinkNames::Service);
}

// Starts the calendar and waits for it to end; false when it is still running after the wait.
bool runsToEnd(QProcess &process, int timeoutMs)
{
    process.start(TestSupport::programPath(QStringLiteral("OrvClndr")), {});
    if (!process.waitForStarted(5000))
        return false;
    return TestSupport::waitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
}

} // namespace

TEST(SingleInstance, SecondCopyActivatesTheRunningOneAndEnds)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    RunningCopy running;
    ASSERT_TRUE(bus.registerService(LinkNames::Service));
    ASSERT_TRUE(bus.registerObject(LinkNames::ObjectPath, &running, QDBusConnection::ExportAllSlots));

    QProcess second;
    ASSERT_TRUE(runsToEnd(second, 10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(running.activations, 1);

    bus.unregisterObject(LinkNames::ObjectPath);
    ASSERT_TRUE(bus.unregisterService(LinkNames::Service));
}

TEST(SingleInstance, SecondCopyEndsQuietlyWhenTheFirstCannotBeActivated)
{
    // The name is owned, but nothing answers at the calendar's path (a copy still starting).
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerService(LinkNames::Service));

    QProcess second;
    ASSERT_TRUE(runsToEnd(second, 10000));
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(bus.unregisterService(LinkNames::Service));
}

TEST(SingleInstance, RealSecondCopyLeavesTheFirstRunning)
{
    QProcess first;
    first.start(TestSupport::programPath(QStringLiteral("OrvClndr")), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(TestSupport::waitFor(ownsCalendarName, 10000));
    const QString owner = QDBusConnection::sessionBus().interface()->serviceOwner(LinkNames::Service);

    QProcess second;
    ASSERT_TRUE(runsToEnd(second, 10000));
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(QDBusConnection::sessionBus().interface()->serviceOwner(LinkNames::Service).value(), owner);

    // Activate answers on the first copy, as the second copy saw it.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath, LinkNames::Interface,
                                       QStringLiteral("Activate")));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();

    first.kill();
    first.waitForFinished(5000);
}

#include "startup_test.moc"
