/*
 * Uses the ownership of one bus name as the lock that allows a single copy per session. claim()
 * tries once to get the name, and claimWithin() repeats that while another copy holds it;
 * activateRunningCopy() calls the holder, and release() gives the name up. No state is kept here:
 * the bus knows the owner.
 */
#include "platform/link/singleinstance.h"

#include "platform/link/linknames.h"
#include "platform/logging/logcategories.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

namespace SingleInstance {

Claim claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Claim::NoBus;
    // Asks for an answer now instead of a place in a queue, and keeps later copies from taking the
    // name over.
    const auto reply = bus.interface()->registerService(LinkNames::Service, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCDebug(lcLink) << "could not claim" << LinkNames::Service << reply.error().message();
        return Claim::NoBus;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::Claimed : Claim::AlreadyRunning;
}

bool activateRunningCopy(int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath, LinkNames::Interface,
                                                       QStringLiteral("Activate"));
    // The copy that owned the name may have ended meanwhile; starting another
    // through the bus service file would be no answer to this one.
    call.setAutoStartService(false);
    // An error reply and a timeout both end in false, so the caller cannot tell a refusal from
    // silence.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCDebug(lcLink) << "the running copy did not answer Activate:" << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

Claim claimWithin(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const Claim result = claim();
        // Only a name held by another copy is worth waiting for; a missing bus ends the loop too.
        // The test follows the attempt, so a timeout of 0 still tries once.
        if (result != Claim::AlreadyRunning || deadline.hasExpired())
            return result;
        QThread::msleep(20);
    }
}

void release()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Compares the owner with this connection's unique name, so that a copy that never got the
    // name does not try to give up another's.
    if (bus.isConnected() && bus.interface()
        && bus.interface()->serviceOwner(LinkNames::Service).value() == bus.baseService())
        bus.unregisterService(LinkNames::Service);
}

} // namespace SingleInstance
