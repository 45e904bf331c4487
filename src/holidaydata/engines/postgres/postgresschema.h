#pragma once

#include "holidaydata/databasestatus.h"

#include <QStringList>

class PostgresEngine;
class QSqlDatabase;

// The holiday table on a server: what it must be for the program to use it,
// and the one command an administrator runs to make it and grant it to staff.
namespace PostgresSchema {

// Runs one statement; its first column's values into `values` when given.
DatabaseStatus run(const PostgresEngine &engine, QSqlDatabase &db, const QString &sql, QStringList *values = nullptr);

// On a connection just made: checks the table as the SQLite engine checks its
// file's (a table, not a view; the six fields; Counter its integer primary
// key). A database without the table gets it when the user may create it there;
// anyone else is told to have the administrator run server-setup.
DatabaseStatus prepare(const PostgresEngine &engine, QSqlDatabase &db);

struct SetupResult
{
    DatabaseStatus status;
    // What was made or granted, and what was there already, one line each (English).
    QStringList report;
};
// Makes whatever of the table, its indexes and triggers is missing, and grants
// each role what a staff member needs. For the table's owner only (or, before
// the table exists, a user who may create it); safe to run again.
SetupResult setUp(const PostgresEngine &engine, QSqlDatabase &db, const QStringList &roles);

} // namespace PostgresSchema
