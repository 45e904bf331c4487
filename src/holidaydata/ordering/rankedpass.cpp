#include "holidaydata/ordering/rankedpass.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace RankedPass {

namespace {

using namespace SqliteValueOrder;

struct Value
{
    Class kind = Null;
    bool real = false;
    bool utf16 = false; // a collated text that is not well-formed UTF-8: SQLite's UTF-16 of it
    qint64 integer = 0;
    double floating = 0;
    uint32_t offset = 0; // in the row's bytes
    uint32_t length = 0; // bytes
};

struct RowRef
{
    qint64 counter = 0;
    const Value *values = nullptr;
    const char *bytes = nullptr;
};

// Rows as read: a pivot, or the row a reader compares.
struct Chunk
{
    std::vector<qint64> counters;
    std::vector<Value> values;
    std::string bytes;
    size_t width = 0;

    [[nodiscard]] size_t size() const { return counters.size(); }
    void clear()
    {
        counters.clear();
        values.clear();
        bytes.clear();
    }
    [[nodiscard]] RowRef at(size_t i) const { return {counters[i], values.data() + i * width, bytes.data()}; }
};

struct Row
{
    qint64 counter = 0;
    std::vector<Value> values;
    std::string bytes;

    [[nodiscard]] RowRef ref() const { return {counter, values.data(), bytes.data()}; }
};

// A row of its own: its values' bytes copied after each other.
void copy(const RowRef &from, size_t width, Row &to)
{
    to.counter = from.counter;
    to.values.assign(from.values, from.values + width);
    to.bytes.clear();
    for (Value &value : to.values) {
        if (value.kind == Text || value.kind == Blob) {
            const uint32_t offset = uint32_t(to.bytes.size());
            to.bytes.append(from.bytes + value.offset, value.length);
            value.offset = offset;
        }
    }
}

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    Statement(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &handle, nullptr);
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

bool wellFormedUtf8(const char *text, int length)
{
    int32_t i = 0;
    while (i < length) {
        if (uint8_t(text[i]) < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(text, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// Appends the statement's row to the chunk.
void read(sqlite3_stmt *statement, const std::vector<Term> &terms, Chunk &chunk)
{
    chunk.counters.push_back(sqlite3_column_int64(statement, 0));
    for (size_t t = 0; t < terms.size(); ++t) {
        const int column = int(t) + 1;
        // Collated, any value orders by its text, as LocaleKey's.
        const ColumnValue read = readColumn(statement, column, terms[t]);
        Value value;
        value.kind = read.kind;
        value.real = read.real;
        value.integer = read.integer;
        value.floating = read.floating;
        if (read.kind == Text || read.kind == Blob) {
            const void *data = read.data;
            int length = read.length;
            if (terms[t].collated && !wellFormedUtf8(read.data, length)) {
                // LocaleKey collates what SQLite's UTF-16 makes of it.
                value.utf16 = true;
                data = sqlite3_column_text16(statement, column);
                length = sqlite3_column_bytes16(statement, column);
            }
            value.offset = uint32_t(chunk.bytes.size());
            value.length = uint32_t(length);
            if (data)
                chunk.bytes.append(static_cast<const char *>(data), size_t(length));
        }
        chunk.values.push_back(value);
    }
}

std::u16string utf16Of(const char *bytes, const Value &value)
{
    if (value.utf16)
        return std::u16string(reinterpret_cast<const char16_t *>(bytes + value.offset), value.length / sizeof(UChar));
    std::u16string text(value.length, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar *>(text.data()), int32_t(text.size()), &length, bytes + value.offset,
                  int32_t(value.length), &status);
    text.resize(size_t(std::max(0, length)));
    return text;
}

class Order
{
public:
    Order(const std::vector<Term> &terms, const UCollator *collator)
        : m_terms(terms)
        , m_collator(collator)
    {}

    [[nodiscard]] size_t width() const { return m_terms.size(); }

    [[nodiscard]] int compare(const RowRef &a, const RowRef &b) const
    {
        for (size_t t = 0; t < m_terms.size(); ++t) {
            const Value &u = a.values[t];
            const Value &v = b.values[t];
            int c = int(u.kind) - int(v.kind);
            if (c == 0 && u.kind == Number)
                c = compareNumbers(u, v);
            else if (c == 0 && u.kind != Null && m_terms[t].collated)
                c = collate(a.bytes, u, b.bytes, v);
            else if (c == 0 && u.kind != Null) {
                c = std::memcmp(a.bytes + u.offset, b.bytes + v.offset, std::min(u.length, v.length));
                if (c == 0)
                    c = u.length < v.length ? -1 : u.length > v.length ? 1 : 0;
            }
            if (c != 0)
                return m_terms[t].descending ? -c : c;
        }
        return a.counter < b.counter ? -1 : a.counter > b.counter ? 1 : 0;
    }

private:
    int collate(const char *a, const Value &u, const char *b, const Value &v) const
    {
        if (!u.utf16 && !v.utf16) {
            UErrorCode status = U_ZERO_ERROR;
            return int(ucol_strcollUTF8(m_collator, a + u.offset, int32_t(u.length), b + v.offset, int32_t(v.length),
                                        &status));
        }
        const std::u16string x = utf16Of(a, u);
        const std::u16string y = utf16Of(b, v);
        return int(ucol_strcoll(m_collator, reinterpret_cast<const UChar *>(x.data()), int32_t(x.size()),
                                reinterpret_cast<const UChar *>(y.data()), int32_t(y.size())));
    }

    const std::vector<Term> &m_terms;
    const UCollator *m_collator;
};

// The `limit` rows nearest one side of the pass: the largest ones seen
// (`keepLargest`) or the smallest, in a heap whose front is the one to drop next.
class Nearest
{
public:
    Nearest(const Order &order, int limit, bool keepLargest)
        : m_order(order)
        , m_limit(size_t(std::max(0, limit)))
        , m_keepLargest(keepLargest)
    {}

    // True when the row was kept.
    bool offer(const RowRef &row)
    {
        if (m_limit == 0)
            return false;
        // The row to drop first stands at the front.
        auto heapOrder = [this](const Row &a, const Row &b) {
            const int c = m_order.compare(a.ref(), b.ref());
            return m_keepLargest ? c > 0 : c < 0;
        };
        if (m_rows.size() < m_limit) {
            m_rows.emplace_back();
            copy(row, m_order.width(), m_rows.back());
            std::push_heap(m_rows.begin(), m_rows.end(), heapOrder);
            return true;
        }
        if (drops(row))
            return false;
        std::pop_heap(m_rows.begin(), m_rows.end(), heapOrder);
        copy(row, m_order.width(), m_rows.back());
        std::push_heap(m_rows.begin(), m_rows.end(), heapOrder);
        return true;
    }

    // Whether the row would be dropped at once: the kept rows are full and all nearer than it.
    [[nodiscard]] bool drops(const RowRef &row) const
    {
        if (m_limit == 0 || m_rows.size() < m_limit)
            return false;
        const int c = m_order.compare(m_rows.front().ref(), row);
        return m_keepLargest ? c > 0 : c < 0;
    }

    // Whether every row on the near side of this one would be dropped: the
    // rows kept are all beyond it.
    [[nodiscard]] bool beyond(const RowRef &row) const
    {
        if (m_limit == 0 || m_rows.size() < m_limit)
            return false;
        const int c = m_order.compare(m_rows.front().ref(), row);
        return m_keepLargest ? c >= 0 : c <= 0;
    }

    void take(const Nearest &other)
    {
        for (const Row &row : other.m_rows)
            offer(row.ref());
    }

    // In order, ascending.
    std::vector<qint64> counters()
    {
        std::sort(m_rows.begin(), m_rows.end(),
                  [this](const Row &a, const Row &b) { return m_order.compare(a.ref(), b.ref()) < 0; });
        std::vector<qint64> result;
        result.reserve(m_rows.size());
        for (const Row &row : m_rows)
            result.push_back(row.counter);
        return result;
    }

private:
    const Order &m_order;
    size_t m_limit;
    bool m_keepLargest;
    std::vector<Row> m_rows;
};

// What one reading thread finds in the rows it reads.
struct Side
{
    Nearest below;
    Nearest above;
    Nearest head; // the first rows, where the pivot lies farther down
    Nearest tail; // the last rows
    int rank = 0;
    int rows = 0;
    bool tailPastPivot = false; // then no row below the pivot can join the tail

    void offer(const Order &order, const RowRef &row, const RowRef *pivot)
    {
        ++rows;
        if (!pivot) {
            tail.offer(row);
            above.offer(row);
            return;
        }
        if (row.counter == pivot->counter) {
            offerTail(row, *pivot);
            return;
        }
        // A row past the kept rows of one side is on that side of the pivot:
        // most rows are placed by that one comparison, the larger side's first.
        const bool aboveFirst = rank * 2 <= rows;
        if (aboveFirst && above.drops(row))
            return offerTail(row, *pivot);
        if (below.drops(row))
            return placeBelow(row, *pivot);
        if (!aboveFirst && above.drops(row))
            return offerTail(row, *pivot);
        if (order.compare(row, *pivot) < 0) {
            below.offer(row);
            placeBelow(row, *pivot);
        } else {
            above.offer(row);
            offerTail(row, *pivot);
        }
    }

    void placeBelow(const RowRef &row, const RowRef &pivot)
    {
        ++rank;
        head.offer(row);
        if (!tailPastPivot)
            offerTail(row, pivot);
    }

    void offerTail(const RowRef &row, const RowRef &pivot)
    {
        if (tail.offer(row) && !tailPastPivot)
            tailPastPivot = tail.beyond(pivot);
    }

    void take(const Side &other)
    {
        below.take(other.below);
        above.take(other.above);
        head.take(other.head);
        tail.take(other.tail);
        rank += other.rank;
        rows += other.rows;
    }
};

// The Counters from lowest to highest cut into stripes, handed out in an order
// that spreads over the whole range: the kept rows soon come from all of it, so
// that a table whose Counters follow its text order (as an import in that order
// leaves it) does not make every row a new nearest one.
class Stripes
{
public:
    Stripes(qint64 lowest, qint64 highest)
        : m_lowest(lowest)
        , m_width(Wide(uint64_t(highest) - uint64_t(lowest)) + 1)
    {
        while (m_bits < 10 && (m_width >> m_bits) > StripeCounters)
            ++m_bits;
    }

    // The next stripe's first and last Counters; false once all are taken.
    bool next(qint64 &first, qint64 &last)
    {
        const size_t taken = m_next.fetch_add(1);
        if (taken >= (size_t(1) << m_bits))
            return false;
        size_t stripe = 0;
        for (unsigned bit = 0; bit < m_bits; ++bit)
            stripe |= ((taken >> bit) & 1U) << (m_bits - 1 - bit);
        first = start(stripe);
        last = qint64(uint64_t(start(stripe + 1)) - 1);
        return true;
    }

private:
    // Wide enough for a table whose Counters span all of 64 bits.
    using Wide = unsigned __int128;
    static constexpr Wide StripeCounters = 4096;

    [[nodiscard]] qint64 start(size_t stripe) const
    {
        const auto offset = static_cast<uint64_t>(m_width * stripe >> m_bits);
        // Unsigned, since the offset may pass the top of qint64; the sum never passes the highest Counter.
        const uint64_t counter = static_cast<uint64_t>(m_lowest) + offset;
        return static_cast<qint64>(counter);
    }

    qint64 m_lowest;
    Wide m_width;
    unsigned m_bits = 0;
    std::atomic<size_t> m_next{0};
};

// The rows of every stripe it takes, each compared where SQLite left it.
int readStripes(sqlite3_stmt *statement, Stripes &stripes, const std::vector<Term> &terms, const Order &order,
                const RowRef *pivot, Side &side)
{
    Chunk row;
    row.width = terms.size();
    qint64 first = 0;
    qint64 last = 0;
    while (stripes.next(first, last)) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, first);
        sqlite3_bind_int64(statement, 2, last);
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            row.clear();
            read(statement, terms, row);
            side.offer(order, row.at(0), pivot);
        }
        if (step != SQLITE_DONE)
            return step;
    }
    return SQLITE_DONE;
}

// The row whose Counter is `pivot`, as `pivotSelect` reads it: none when it is
// not selected, nothing when the statement fails.
std::optional<Chunk> pivotRow(sqlite3 *db, const QByteArray &pivotSelect, const std::vector<Term> &terms,
                              std::optional<qint64> pivot)
{
    Chunk row;
    row.width = terms.size();
    if (!pivot)
        return row;
    Statement statement(db, pivotSelect);
    if (!statement.handle)
        return std::nullopt;
    sqlite3_bind_int64(statement.handle, 1, *pivot);
    const int step = sqlite3_step(statement.handle);
    if (step == SQLITE_ROW)
        read(statement.handle, terms, row);
    else if (step != SQLITE_DONE)
        return std::nullopt;
    return row;
}

KeyedSpan spanOf(Side &all, const RowRef *pivot)
{
    KeyedSpan span;
    span.counters = all.below.counters();
    span.first = all.rank - int(span.counters.size());
    if (pivot) {
        span.pivotRank = all.rank;
        span.counters.push_back(pivot->counter);
    }
    const std::vector<qint64> rest = all.above.counters();
    span.counters.insert(span.counters.end(), rest.begin(), rest.end());
    if (span.first > 0)
        span.head = all.head.counters();
    span.rows = all.rows;
    if (span.first + int(span.counters.size()) < span.rows)
        span.tail = all.tail.counters();
    return span;
}

} // namespace

std::optional<KeyedSpan> around(const std::vector<sqlite3 *> &readers, const QByteArray &select,
                                const QByteArray &pivotSelect, const std::vector<Term> &terms,
                                const UCollator *collator, std::optional<qint64> pivot, int before, int after,
                                int headRows, int tailRows)
{
    sqlite3 *db = readers.front();
    const Order order(terms, collator);
    const std::optional<Chunk> pivotChunk = pivotRow(db, pivotSelect, terms, pivot);
    if (!pivotChunk)
        return std::nullopt;
    const bool hasPivot = pivotChunk->size() == 1;
    const RowRef pivotRef = hasPivot ? pivotChunk->at(0) : RowRef();
    const RowRef *pivotAt = hasPivot ? &pivotRef : nullptr;
    // Each on its own: SQLite finds a lone min() or max() at an end of the table, both together by a scan.
    Statement bounds(db, "SELECT (SELECT min(Counter) FROM Holidays), (SELECT max(Counter) FROM Holidays)");
    if (!bounds.handle || sqlite3_step(bounds.handle) != SQLITE_ROW)
        return std::nullopt;
    Stripes stripes(sqlite3_column_int64(bounds.handle, 0), sqlite3_column_int64(bounds.handle, 1));
    std::vector<std::unique_ptr<Statement>> statements;
    std::vector<std::unique_ptr<Side>> sides;
    for (sqlite3 *reader : readers) {
        statements.push_back(std::make_unique<Statement>(reader, select));
        if (!statements.back()->handle)
            return std::nullopt;
        sides.push_back(std::make_unique<Side>(
            Side{Nearest(order, hasPivot ? before : 0, true), Nearest(order, hasPivot ? after : after + 1, false),
                 Nearest(order, hasPivot ? headRows : 0, false), Nearest(order, tailRows, true)}));
    }
    // Each reader compares the rows it reads: no copies between threads, and
    // the pass takes as many cores as there are readers.
    std::vector<int> steps(readers.size(), SQLITE_DONE);
    {
        std::vector<std::thread> reading;
        for (size_t i = 1; i < readers.size(); ++i)
            reading.emplace_back(
                [&, i] { steps[i] = readStripes(statements[i]->handle, stripes, terms, order, pivotAt, *sides[i]); });
        steps[0] = readStripes(statements[0]->handle, stripes, terms, order, pivotAt, *sides[0]);
        for (std::thread &thread : reading)
            thread.join();
    }
    for (const int step : steps) {
        if (step != SQLITE_DONE)
            return std::nullopt;
    }
    Side &all = *sides.front();
    for (size_t i = 1; i < sides.size(); ++i)
        all.take(*sides[i]);
    return spanOf(all, pivotAt);
}

} // namespace RankedPass
