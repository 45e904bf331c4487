/*
 * Keeps one released connection open for a while, so that the next user of the same engine and
 * database can go on with it without a new login. A user hands its connection to release; a later
 * take returns its name, or an empty string if a new one must be opened. Keeping and taking happen
 * on the application's thread alone.
 */
#include "holidaydata/recordset/keptconnection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <utility>

namespace KeptConnection {

namespace {

// An empty name means that nothing is kept.
struct Kept
{
    const DatabaseEngine *engine = nullptr;
    QString database;
    QString name;
};
Kept kept;
constexpr int KeptForMs = 60000;

bool onWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void remove(const QString &name)
{
    {
        // The handle must be gone before removeDatabase, or Qt warns that the connection is still
        // in use.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Returns true only if the connection was kept. Otherwise it is closed and removed, as when
// another is already kept, since there is just one place.
bool release(const DatabaseEngine &engine, const QString &database, const QString &name, const QObject *listener,
             bool mayKeep)
{
    if (!QSqlDatabase::contains(name))
        return false;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!mayKeep || !db.isOpen() || !kept.name.isEmpty() || !onWindowThread()) {
        db = QSqlDatabase();
        remove(name);
        return false;
    }
    // Its next user hears only of its own following (every write ends its own transaction).
    if (listener)
        QObject::disconnect(db.driver(), static_cast<const char *>(nullptr), listener,
                            static_cast<const char *>(nullptr));
    for (const QString &channel : db.driver()->subscribedToNotifications())
        db.driver()->unsubscribeFromNotification(channel);
    kept = Kept{&engine, database, name};
    QTimer::singleShot(KeptForMs, QCoreApplication::instance(), [name] {
        // A connection taken meanwhile belongs to its new user, so the timer leaves it alone.
        if (kept.name != name)
            return;
        kept = Kept{};
        remove(name);
    });
    return true;
}

bool has(const DatabaseEngine &engine, const QString &database)
{
    return !kept.name.isEmpty() && kept.engine == &engine && kept.database == database && onWindowThread();
}

QString take(const DatabaseEngine &engine, const QString &database)
{
    if (kept.name.isEmpty() || kept.engine != &engine || kept.database != database || !onWindowThread())
        return QString();
    // The place is emptied before the check, so a dead connection is not offered again; the caller
    // now owns the name.
    const QString name = std::exchange(kept.name, QString());
    kept = Kept{};
    // One statement tells whether the server has ended it meanwhile (an
    // administrator, an idle timeout): a new login then.
    bool alive = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery check(db);
        alive = db.isOpen() && check.exec(QStringLiteral("SELECT 1"));
    }
    if (!alive) {
        remove(name);
        return QString();
    }
    return name;
}

} // namespace KeptConnection
