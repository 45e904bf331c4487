#pragma once

#include <cstdint>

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
