#pragma once

#include <cstdint>

struct sqlite3_stmt;

// What the in-memory sort and the ranked pass share to order rows as SQLite
// does: its classes of values, a term of the order, and how numbers compare.
namespace SqliteValueOrder {

// SQLite's classes of values in their order.
enum Class : uint8_t { Null = 0, Number = 1, Text = 2, Blob = 3 };

struct Term
{
    bool collated = false; // the column is text ordered by its collation
    bool descending = false;
};

// One column of a statement's row as the order sees it: its class, and its
// number or its bytes (valid until the statement steps on).
struct ColumnValue
{
    Class kind = Null;
    bool real = false;
    int64_t integer = 0;
    double floating = 0;
    const char *data = nullptr;
    int length = 0;
};

// A collated term orders every value but NULL by its text, as LocaleKey does,
// so such a column reads as Text whatever SQLite stored.
ColumnValue readColumn(sqlite3_stmt *statement, int column, const Term &term);

// Integers compare exactly; with a real on either side, both as reals.
template<typename Value>
int compareNumbers(const Value &a, const Value &b)
{
    if (!a.real && !b.real)
        return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
    const double x = a.real ? a.floating : double(a.integer);
    const double y = b.real ? b.floating : double(b.integer);
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace SqliteValueOrder
