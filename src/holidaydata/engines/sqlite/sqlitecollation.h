#pragma once

#include <QByteArray>

class QSqlDatabase;
struct sqlite3;
struct UCollator;

// The ordering of text as the user's language does it, in SQLite: the collation
// SqliteEngine::TextCollation over ICU, and the functions LocaleKey (a text's
// collation key) and LocaleKeyName (which collator made the keys).
namespace SqliteCollation {

// Registers them on a connection; false when the collation cannot be.
bool registerCollation(const QSqlDatabase &db);
// True once the key functions could not be registered on some connection:
// orders then use the collation alone.
bool sortKeysMissing();

// The connection's SQLite handle; null for another driver.
sqlite3 *handleOf(const QSqlDatabase &db);
// A collator set up as the collation's (ignoring case, punctuation counted,
// as the schedule has always ordered text); the caller closes it.
UCollator *openCollator();
// What the keys of a collator depend on: a stored key is valid while this stays.
QByteArray collatorIdentity(const UCollator *collator);

} // namespace SqliteCollation
