// The engine behind the holiday service, chosen by the settings the program hands over.

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"

#include <map>
#include <memory>

namespace {

const DatabaseEngine *programEngine = nullptr;

} // namespace

const DatabaseEngine &EngineFor(const QString &server)
{
    static const SqliteEngine sqlite;
    if (server.isEmpty())
        return sqlite;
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
