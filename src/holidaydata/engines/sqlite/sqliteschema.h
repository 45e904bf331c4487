#pragma once

#include "holidaydata/databasestatus.h"

#include <QStringList>
#include <QVariant>

class QSqlDatabase;
class SqliteEngine;

// The SQLite file's table Holidays and what the engine keeps beside it (its
// indexes, the day table and their triggers): checked and made when a file opens.
namespace SqliteSchema {

// The first value of a one-row statement, or the failure.
DatabaseStatus scalar(const SqliteEngine &engine, QSqlDatabase &db, const QString &sql, QVariant *value = nullptr);
DatabaseStatus inWriteTransaction(const SqliteEngine &engine, QSqlDatabase &db, const QStringList &statements);
// Checks an existing file's table (a fresh file has none), then makes what is
// missing of the table, its indexes and the day table, unless it is read-only.
DatabaseStatus prepare(const SqliteEngine &engine, QSqlDatabase &db, bool fresh, bool readOnly);
// Makes the indexes and the description keys' table the schedule's keyed reads
// use, when they are missing; a file that cannot be written goes without them.
void prepareKeyReads(const SqliteEngine &engine, QSqlDatabase &db);

} // namespace SqliteSchema
