/*
 * Holds the date, status and caption that linked programs see, and offers them on the session bus.
 * A write of the date or status is stored and then passed to announce(), which tells listeners
 * inside the program first and the bus second. publish() has to succeed before anything goes out
 * on the bus; retire() is final, as m_retired is never cleared and later writes of both items are
 * dropped.
 */
#include "platform/link/linksource.h"

#include "formcalendar_adaptor.h"
#include "platform/link/linknames.h"
#include "platform/link/linkproperties.h"
#include "platform/logging/logcategories.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

LinkSource::LinkSource(QObject *parent)
    : QObject(parent)
{
    // Both adaptors belong to this object as children. They are created before publish(), whose
    // registerObject() call exports what the adaptors offer.
    new FormCalendarAdaptor(this);
    new LinkProperties(this);
}

bool LinkSource::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A missing bus is reported by the result alone, without a warning.
    if (!bus.isConnected())
        return false;
    m_published = bus.registerObject(LinkNames::ObjectPath, this);
    // With a bus but no object linked programs find nothing: worth a warning.
    if (!m_published)
        qCWarning(lcLink) << "could not publish" << LinkNames::ObjectPath << bus.lastError().message();
    return m_published;
}

void LinkSource::setTextLinkCalendar(const QString &text)
{
    if (m_retired)
        return;
    // Stored before it is announced, so that a listener reading the date back gets the new text.
    // dateItemChanged() comes last, so a write made by its handler is announced after this one.
    m_date = text;
    announce(LinkNames::DateItem, text);
    emit dateItemChanged(text);
}

void LinkSource::setTextLinkStatus(const QString &text)
{
    if (m_retired)
        return;
    m_status = text;
    announce(LinkNames::StatusItem, text);
}

void LinkSource::setCaption(const QString &text)
{
    // Not announced: linked programs see a new caption only when they ask for it.
    m_caption = text;
}

void LinkSource::retire()
{
    if (m_retired)
        return;
    // Set before the object leaves the bus, and also when it was never published, so that no later
    // write is taken.
    m_retired = true;
    if (!m_published)
        return;
    QDBusConnection::sessionBus().unregisterObject(LinkNames::ObjectPath);
    m_published = false;
    FlushSessionBus();
}

void FlushSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Messages leave in order: once the bus has answered this call, every
    // announcement sent before it has been handed over.
    const QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus.Peer"),
                                                             QStringLiteral("Ping"));
    // The answer is not looked at: a bus that stays silent holds the program up for two seconds at
    // most.
    bus.call(ping, QDBus::Block, 2000);
}

void LinkSource::Activate()
{
    if (isEnding()) {
        // An error reply needs the message being handled, which exists only when the call came
        // over the bus.
        if (calledFromDBus())
            sendErrorReply(LinkNames::EndingError, QStringLiteral("The calendar is ending"));
        return;
    }
    emit activateRequested();
}

void LinkSource::Close()
{
    emit closeRequested();
}

void LinkSource::announce(const QString &item, const QString &value)
{
    // Emitted even when nothing is published, so that listeners in the program see each write.
    emit itemWritten(item, value);
    if (!m_published)
        return;
    // QtDBus does not announce property changes by itself.
    QDBusMessage signal = QDBusMessage::createSignal(LinkNames::ObjectPath,
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The signal carries the interface, the changed values and the names of properties without a
    // value. The last list is empty because the new value is sent along.
    signal << LinkNames::Interface << QVariantMap{{item, value}} << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
