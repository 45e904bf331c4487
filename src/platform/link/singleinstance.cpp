#include "platform/link/singleinstance.h"

#include "platform/link/linknames.h"
#include "platform/logging/logcategories.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Claim::NoBus;
    QDBusConnectionInterface *names = bus.interface();
    const auto owned = [&] { return names->serviceOwner(LinkNames::Service).value() == bus.baseService(); };
    // In the bus's queue for the name, this copy is handed it the moment the
    // copy that owns it lets go; the bus says so with NameAcquired.
    QEventLoop waiting;
    QObject::connect(names, &QDBusConnectionInterface::serviceRegistered, &waiting, [&](const QString &name) {
        if (name == LinkNames::Service)
            waiting.quit();
    });
    const auto reply = names->registerService(LinkNames::Service, QDBusConnectionInterface::QueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCDebug(lcLink) << "could not queue for" << LinkNames::Service << reply.error().message();
        return Claim::NoBus;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::Claimed;
    if (!owned()) {
        QTimer::singleShot(timeoutMs, &waiting, &QEventLoop::quit);
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (owned())
        return Claim::Claimed;
    // Out of the queue again, so that the name never comes to a copy that has given up.
    bus.unregisterService(LinkNames::Service);
    return Claim::AlreadyRunning;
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
