#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"

#include <functional>
#include <optional>
#include <vector>

class DatabaseEngine;
struct sqlite3;

// The holiday table's rows many at a time on the connection's SQLite handle:
// the same values that Qt SQL's driver would read and bind, without a QVariant
// and a driver call for each of them (an import or export of 100,000 rows).
namespace SqliteBulkRows {

// Every holiday in the order they were added (Counter), until `each` answers false.
[[nodiscard]] DatabaseStatus forEach(sqlite3 *handle, const DatabaseEngine &engine,
                                     const std::function<bool(const Holiday &)> &each);

// Asked before the row numbered `row` (1-based) is added, at every RowsBetweenLooks
// rows: a failure stops the insert with it.
using RowLook = std::function<std::optional<DatabaseStatus>(int row)>;
// Often enough that a stop comes well within a second, seldom enough to cost nothing.
constexpr int RowsBetweenLooks = 512;

// Adds the holidays in their order, inside the caller's transaction.
[[nodiscard]] DatabaseStatus insert(sqlite3 *handle, const DatabaseEngine &engine, const std::vector<Holiday> &holidays,
                                    const RowLook &look);

} // namespace SqliteBulkRows
