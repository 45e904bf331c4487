#pragma once

#include "holidaydata/ordering/sqlitevalueorder.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

struct sqlite3;
struct UCollator;

// A selection's Counters sorted here instead of by SQLite, for an order led by
// text that has no stored keys yet: the rows are read once, the text's
// collation keys made on several threads while the read goes on, and the rows
// sorted on several threads. The order is SQLite's for the same terms: null
// first, then numbers, text (by its bytes) and blobs; a collated term orders by
// its collation key; Counter, ascending, breaks the last tie.
namespace MemorySort {

using SqliteValueOrder::Term;

// `select` yields the Counter, then one column for each term. Nothing when a
// statement fails.
[[nodiscard]] std::optional<std::vector<qint64>> counters(sqlite3 *db, const QByteArray &select,
                                                          const std::vector<Term> &terms, const UCollator *collator);

} // namespace MemorySort
