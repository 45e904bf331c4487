/*
 * Keeps the texts of the date link and offers them on the session bus through the generated
 * adaptor. Writes of the date and status are stored and then announced, while commands from linked
 * programs are passed on as signals.
 */
#include "linksource.h"

#include "formcalendar_adaptor.h"
#include "linknames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

LinkSource::LinkSource(QObject *parent)
    : QObject(parent)
{
    // Owned by this object as its parent; registerObject() in publish() exports what it offers.
    new FormCalendarAdaptor(this);
}

bool LinkSource::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // False when the path is already taken; announce() then keeps to the signals inside the
    // program.
    m_published = bus.registerObject(LinkNames::ObjectPath, this);
    return m_published;
}

void LinkSource::setTextLinkCalendar(const QString &text)
{
    // Stored first, so that listeners called by the next two lines read the new date.
    m_date = text;
    announce(LinkNames::DateItem, text);
    emit dateItemChanged(text);
}

void LinkSource::setTextLinkStatus(const QString &text)
{
    m_status = text;
    announce(LinkNames::StatusItem, text);
}

void LinkSource::setCaption(const QString &text)
{
    // Sends no announcement; a linked program has to read the caption to see the change.
    m_caption = text;
}

void LinkSource::Activate()
{
    emit activateRequested();
}

void LinkSource::Close()
{
    emit closeRequested();
}

void LinkSource::announce(const QString &item, const QString &value)
{
    emit itemWritten(item, value);
    if (!m_published)
        return;
    // QtDBus does not announce property changes by itself.
    QDBusMessage signal = QDBusMessage::createSignal(
        LinkNames::ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The new value travels with the signal, so the list of properties to be read again stays
    // empty.
    signal << LinkNames::Interface << QVariantMap{{item, value}} << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
