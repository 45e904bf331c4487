/*
 * Owns the link's service name on the session bus and serves a LinkSource from a thread of its own
 * until stop(). The name comes first and the object m_delay milliseconds later, so a test can act
 * in between; with a negative delay the object is not registered at all.
 */
#include "common/linksourcethread.h"

#include "common/testsupport.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"

#include <QAbstractEventDispatcher>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>

bool LinkSourceThread::waitUntilNamed()
{
    return TestSupport::waitFor([this] { return m_named.load(); });
}

bool LinkSourceThread::waitUntilServing()
{
    return TestSupport::waitFor([this] { return m_serving.load(); });
}

void LinkSourceThread::stop()
{
    if (!isRunning())
        return;
    m_stop = true;
    // A wake-up that comes before the thread waits makes its next wait return at once.
    if (QAbstractEventDispatcher *dispatcher = eventDispatcher())
        dispatcher->wakeUp();
    wait();
}

void LinkSourceThread::run()
{
    const QString name = QStringLiteral("link-source-thread");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        bus.interface()->registerService(LinkNames::Service);
        m_named = true;
        // Made in run(), so it belongs to this thread and the loop below handles its events.
        LinkSource source;
        if (m_delay >= 0) {
            // Busy, as the calendar's one thread is while it makes its window.
            QThread::msleep(m_delay);
            bus.registerObject(LinkNames::ObjectPath, &source);
            m_serving = true;
        }
        while (!m_stop)
            QEventLoop().processEvents(QEventLoop::WaitForMoreEvents);
        bus.unregisterObject(LinkNames::ObjectPath);
        bus.interface()->unregisterService(LinkNames::Service);
    }
    // Comes after the block, since the connection closes only once no QDBusConnection refers to
    // it.
    QDBusConnection::disconnectFromBus(name);
}
