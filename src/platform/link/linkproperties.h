#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QVariantMap>

class LinkSource;
class QDBusMessage;

// org.freedesktop.DBus.Properties of the date link, answered by the link itself
// rather than by QtDBus, which converts whatever a client sends to the item's
// type and answers every write with success. Here a write of the date item
// must be a string no longer than a date text can be, and a write that comes
// while the calendar is ending is refused, so that no client is told a date
// was taken that will never be applied.
class LinkProperties : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // The standard interface is described by the bus layer already.
    Q_CLASSINFO("D-Bus Introspection",
                "  <!-- org.freedesktop.DBus.Properties: writes are checked by the calendar -->\n")

public:
    explicit LinkProperties(LinkSource *source);

public slots:
    QDBusVariant Get(const QString &interface, const QString &name, const QDBusMessage &message);
    QVariantMap GetAll(const QString &interface, const QDBusMessage &message);
    void Set(const QString &interface, const QString &name, const QDBusVariant &value, const QDBusMessage &message);

private:
    LinkSource *m_source;
};
