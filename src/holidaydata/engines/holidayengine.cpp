// The engine behind the holiday service, chosen by the settings.

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "state/programstate.h"

#include <map>
#include <memory>

const DatabaseEngine &HolidayEngine()
{
    static const SqliteEngine sqlite;
    if (Globals.DatabaseServer.isEmpty())
        return sqlite;
    // Record sets keep a reference to their engine: one per setting, never freed.
    static std::map<QString, std::unique_ptr<PostgresEngine>> servers;
    std::unique_ptr<PostgresEngine> &server = servers[Globals.DatabaseServer];
    if (!server)
        server = std::make_unique<PostgresEngine>(Globals.DatabaseServer);
    return *server;
}
