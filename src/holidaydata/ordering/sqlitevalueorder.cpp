/*
 * Reads one column of the current row into the form the orderings compare: a class plus either a
 * number or a pointer to bytes. SQLite owns those bytes, so they must be used or copied before the
 * statement steps on.
 */
#include "holidaydata/ordering/sqlitevalueorder.h"

#include <sqlite3.h>

namespace SqliteValueOrder {

ColumnValue readColumn(sqlite3_stmt *statement, int column, const Term &term)
{
    ColumnValue value;
    // The type is asked before any text is fetched, since SQLite's conversion to text leaves it
    // undefined afterwards. A collated integer 42 thus becomes Text "42", while NULL stays Null.
    const int type = sqlite3_column_type(statement, column);
    switch (term.collated && type != SQLITE_NULL ? SQLITE_TEXT : type) {
    case SQLITE_INTEGER:
        value.kind = Number;
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.kind = Number;
        value.real = true;
        value.floating = sqlite3_column_double(statement, column);
        break;
    case SQLITE_NULL:
        break;
    default: {
        const bool blob = type == SQLITE_BLOB && !term.collated;
        // The bytes' length is asked after them, as SQLite wants it.
        value.data = blob ? static_cast<const char *>(sqlite3_column_blob(statement, column))
                          : reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        value.length = sqlite3_column_bytes(statement, column);
        value.kind = blob ? Blob : Text;
        break;
    }
    }
    return value;
}

} // namespace SqliteValueOrder
