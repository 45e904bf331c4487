#include "platform/link/buslosswatch.h"

#include "platform/logging/logcategories.h"

#include <QDBusConnection>

BusLossWatch::BusLossWatch(QObject *parent)
    : QObject(parent)
{
    // The bus library hands its own end of the connection to the program as
    // this local signal; it never crosses the wire.
    QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                                          QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
                                          this, SLOT(onDisconnected()));
}

void BusLossWatch::onDisconnected()
{
    qCWarning(lcLink) << "the session bus connection was lost";
    emit lost();
}
