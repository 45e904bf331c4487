#pragma once

class QSqlDatabase;

// The ordering of text as the user's language does it, in SQLite: the collation
// SqliteEngine::TextCollation over ICU, and the functions LocaleKey (a text's
// collation key) and LocaleKeyName (which collator made the keys).
namespace SqliteCollation {

// Registers them on a connection; false when the collation cannot be.
bool registerCollation(const QSqlDatabase &db);
// True once the key functions could not be registered on some connection:
// orders then use the collation alone.
bool sortKeysMissing();

} // namespace SqliteCollation
