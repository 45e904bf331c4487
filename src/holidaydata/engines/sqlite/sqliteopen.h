#pragma once

#include "holidaydata/databasestatus.h"

#include <QString>

#include <atomic>

class QSqlDatabase;
class SqliteEngine;

// Opening an SQLite file (the checks before SQLite sees it, the read-only case,
// the schema) and the connection's upkeep: the log's checkpoint, the data version.
namespace SqliteOpen {

[[nodiscard]] DatabaseStatus open(const SqliteEngine &engine, QSqlDatabase &db, const QString &name);
// Whether the last file opened was opened read-only because its disk was full.
[[nodiscard]] bool openedOnFullDisk();
// Empties the log into the file where no reader holds it, without waiting.
void settle(QSqlDatabase &db);
// While `stop` is given, the wait for another program's write lock (as long as
// the busy timeout) ends as soon as it is set; without it, the timeout again.
void stopWaitingWhen(QSqlDatabase &db, const std::atomic<bool> *stop);
// Closing this connection leaves the file and its log as they are.
void abandon(QSqlDatabase &db);

} // namespace SqliteOpen
