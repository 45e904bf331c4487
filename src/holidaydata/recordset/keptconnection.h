#pragma once

#include <QString>

class DatabaseEngine;
class QObject;

// One server connection of the window thread, kept open when the record set
// that used it ends, so that the schedule opened again needs no new login; for
// a minute only, as an idle connection may be dropped on the way without a word.
namespace KeptConnection {

// Closes the set's connection `name`, or keeps it open for the next set of this
// engine and database where `mayKeep`, it is open, none is kept and the set is on
// the window thread; its notices are then given up (`listener` no longer hears
// them). True when it was kept: the set names its next connection anew.
bool release(const DatabaseEngine &engine, const QString &database, const QString &name, const QObject *listener,
             bool mayKeep);
// Whether a connection of this engine and database is kept.
[[nodiscard]] bool has(const DatabaseEngine &engine, const QString &database);
// The kept connection of this engine and database, still open, handed over;
// empty when there is none.
[[nodiscard]] QString take(const DatabaseEngine &engine, const QString &database);

} // namespace KeptConnection
