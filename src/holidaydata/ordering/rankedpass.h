#pragma once

#include "holidaydata/ordering/keyedselection.h"
#include "holidaydata/ordering/sqlitevalueorder.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

struct sqlite3;
struct UCollator;

// The rows of a selection ranked around one row, found by a single pass over
// the selection without sorting it: each row is compared with that row and
// with the nearest rows kept so far, so that memory stays that of the rows
// kept, whatever the size of the table. It serves a text order whose
// collation keys are not stored yet. The order is SQLite's for the same terms
// (null first, then numbers, text by its bytes, blobs; a collated term by the
// collation of its text, as LocaleKey orders it), each term ascending or
// descending, the Counter last.
namespace RankedPass {

using SqliteValueOrder::Term;

// `select` yields the Counter, then one column for each term (what ties on
// every term ends by the Counter, ascending), over the Counters from ?1 to ?2 of the selection; the pass
// reads it a range at a time, on every reader (connections that share one
// read snapshot) at once, each reader on a thread of its own.
// `pivotSelect` yields the same for the row whose Counter is bound to it,
// read by the first reader. Without a pivot (or when it is not selected) the
// span is the first `after` rows; with one, the first `headRows` rows come too,
// as the span's head, unless the span starts at the first row; and the last
// `tailRows` rows as its tail, unless the span reaches the last row. Nothing
// when a statement fails.
[[nodiscard]] std::optional<KeyedSpan> around(const std::vector<sqlite3 *> &readers, const QByteArray &select,
                                              const QByteArray &pivotSelect, const std::vector<Term> &terms,
                                              const UCollator *collator, std::optional<qint64> pivot, int before,
                                              int after, int headRows, int tailRows);

} // namespace RankedPass
