// A copy started while another owns the calendar's name: the bus hands the name
// over when the running copy lets go, and a copy that gave up waiting leaves
// the bus's queue (read with gdbus).
#include "platform/link/linknames.h"
#include "platform/link/singleinstance.h"
#include "common/linksourcethread.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTimer>

namespace {

// The name's owner and the copies queued for it, as the bus lists them.
QString ownerAndQueue()
{
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                 QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                 QStringLiteral("org.freedesktop.DBus.ListQueuedOwners"), LinkNames::Service});
    gdbus.waitForFinished(10000);
    return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed();
}

TEST(SingleInstance, TheNameComesOverWhenTheRunningCopyLetsGo)
{
    LinkSourceThread running;
    running.start();
    ASSERT_TRUE(running.waitUntilNamed());
    ASSERT_EQ(SingleInstance::claim(), SingleInstance::Claim::AlreadyRunning);

    // The running copy ends while this one waits.
    QTimer::singleShot(200, [&] { running.stop(); });
    EXPECT_EQ(SingleInstance::claimWithin(60000), SingleInstance::Claim::Claimed);
    const QString owners = ownerAndQueue();
    EXPECT_TRUE(owners.contains(QDBusConnection::sessionBus().baseService())) << owners.toStdString();
    EXPECT_EQ(owners.count(QLatin1Char(':')), 1) << owners.toStdString();
    SingleInstance::release();
}

TEST(SingleInstance, ACopyThatGaveUpLeavesTheQueue)
{
    LinkSourceThread running;
    running.start();
    ASSERT_TRUE(running.waitUntilNamed());

    EXPECT_EQ(SingleInstance::claimWithin(300), SingleInstance::Claim::AlreadyRunning);
    const QString owners = ownerAndQueue();
    EXPECT_FALSE(owners.contains(QDBusConnection::sessionBus().baseService())) << owners.toStdString();
    EXPECT_EQ(owners.count(QLatin1Char(':')), 1) << owners.toStdString();
    // Had it stayed in the queue, the name would come to it now.
    running.stop();
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(LinkNames::Service).value());
}

} // namespace
