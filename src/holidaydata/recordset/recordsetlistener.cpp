/*
 * Subscribes to the engine's notification channel and turns notices from other connections into
 * changedByOthers(), sent when a 50 ms timer runs out.
 */
#include "holidaydata/recordset/recordsetlistener.h"

#include "holidaydata/engines/databaseengine.h"
#include "platform/logging/logcategories.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimer>

RecordSetListener::RecordSetListener(const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_gathered(new QTimer(this))
{
    m_gathered->setSingleShot(true);
    // Gathered from the first notice on: a stream of changes still shows each soon.
    m_gathered->setInterval(50);
    connect(m_gathered, &QTimer::timeout, this, &RecordSetListener::changedByOthers);
}

void RecordSetListener::listen(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    m_listens = db.driver()->subscribeToNotification(m_engine.notificationChannel());
    if (!m_listens) {
        qCWarning(lcDatabase) << "changes by others are not followed:" << db.driver()->lastError().text();
        return;
    }
    // The set's own writes it shows already.
    connect(db.driver(), &QSqlDriver::notification, this,
            [this](const QString &, QSqlDriver::NotificationSource source, const QVariant &) {
                // A running timer is not started again: notices at 0, 20 and 45 ms give one signal
                // at about 50 ms, and a notice at 60 ms starts the next wait.
                if (source != QSqlDriver::SelfSource && !m_gathered->isActive())
                    m_gathered->start();
            });
}
