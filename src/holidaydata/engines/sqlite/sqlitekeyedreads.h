#pragma once

#include "holidaydata/ordering/keyedselection.h"

#include <QString>

#include <optional>
#include <vector>

class QSqlDatabase;
class SqliteEngine;

// The SQLite engine's part in the schedule's keyed reads: the order a selection
// is read in, with the description keys stored beside the table, ranked by a
// pass or sorted in memory.
namespace SqliteKeyedReads {

[[nodiscard]] std::optional<KeyedSelection> keyedSelection(const SqliteEngine &engine, QSqlDatabase &db,
                                                           const QString &selection);
[[nodiscard]] std::optional<KeyedSpan> rankedSpan(QSqlDatabase &db, const KeyedSelection &selection,
                                                  std::optional<qint64> pivot, int before, int after, bool startsRead);
[[nodiscard]] std::optional<std::vector<qint64>> sortedCounters(QSqlDatabase &db, const KeyedSelection &selection);

} // namespace SqliteKeyedReads
