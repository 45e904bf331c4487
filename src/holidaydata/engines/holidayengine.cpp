// The engine behind the holiday service, chosen by the settings the program hands over.

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"

#include <QDate>

#include <map>
#include <memory>

QVariant DatabaseEngine::toStored(HolidayFields::Kind kind, const QVariant &value) const
{
    using HolidayFields::Kind;
    // A yes/no value has no empty state in the table, so null is stored as no; the other kinds
    // stay null.
    if (value.isNull())
        return kind == Kind::Flag ? QVariant(0) : QVariant();
    switch (kind) {
    case Kind::Key:
        return value.toLongLong();
    case Kind::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? storedDate(date) : QVariant();
    }
    // Yes is written as -1, so conditions must test for non-zero, not for 1.
    case Kind::Flag:
        return value.toBool() ? -1 : 0;
    case Kind::Text:
        return value.toString();
    }
    return value;
}

namespace {

// Null until UseDatabaseServer is called. It points at an engine owned by EngineFor and must not
// be deleted.
const DatabaseEngine *programEngine = nullptr;

} // namespace

const DatabaseEngine &EngineFor(const QString &server)
{
    static const SqliteEngine sqlite;
    if (server.isEmpty())
        return sqlite;
    // Engines are not removed, so the references handed out stay good. The text itself is the key:
    // two spellings of one server get two engines.
    static std::map<QString, std::unique_ptr<PostgresEngine>> servers;
    std::unique_ptr<PostgresEngine> &engine = servers[server];
    if (!engine)
        engine = std::make_unique<PostgresEngine>(server);
    return *engine;
}

void UseDatabaseServer(const QString &server)
{
    programEngine = &EngineFor(server);
}

const DatabaseEngine &HolidayEngine()
{
    return programEngine ? *programEngine : EngineFor(QString());
}
