/*
 * Finds a row's position in a sorted selection, and the Counters around it, in one unsorted pass
 * over the rows. Reading threads step the statements and put chunks of rows in a bounded queue;
 * comparing threads take them, count the rows that sort before the pivot and keep the few nearest
 * on either side in heaps. Each comparing thread writes to a Side of its own, and the sides are
 * merged once the threads are joined. The count gives the pivot's position, and the heaps give the
 * span with, where needed, the first and last rows of the selection.
 */
#include "holidaydata/rankedpass.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace RankedPass {

namespace {

using namespace SqliteValueOrder;

// `offset` counts from the bytes pointer of the RowRef that carries the value, so the same type
// serves rows in a chunk and rows kept on their own.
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

// A view that owns nothing: it holds only while the chunk or Row behind it is neither changed nor
// freed.
struct RowRef
{
    qint64 counter = 0;
    const Value *values = nullptr;
    const char *bytes = nullptr;
};

// Rows read in order, handed to the threads that compare them.
struct Chunk
{
    std::vector<qint64> counters;
    std::vector<Value> values;
    std::string bytes;
    size_t width = 0;

    [[nodiscard]] size_t size() const { return counters.size(); }
    [[nodiscard]] RowRef at(size_t i) const { return {counters[i], values.data() + i * width, bytes.data()}; }
};

// A kept row needs bytes of its own, because its chunk is freed once a comparing thread has gone
// through it.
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
            // The bytes now lie at the end of this row's own string, so the offset is counted
            // anew.
            const uint32_t offset = uint32_t(to.bytes.size());
            to.bytes.append(from.bytes + value.offset, value.length);
            value.offset = offset;
        }
    }
}

// A failed prepare leaves `handle` null, so whoever makes a Statement has to test it before
// stepping.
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

// ASCII bytes are passed over one by one; elsewhere U8_NEXT moves past one character and yields a
// negative value for an ill-formed sequence. With length 0 the pointer is never read.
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
        Value value;
        const int type = sqlite3_column_type(statement, column);
        // Collated, any value orders by its text, as LocaleKey's.
        switch (terms[t].collated && type != SQLITE_NULL ? SQLITE_TEXT : type) {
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
            const void *data = type == SQLITE_BLOB && !terms[t].collated
                ? sqlite3_column_blob(statement, column)
                : static_cast<const void *>(sqlite3_column_text(statement, column));
            // The length has to be asked after the text or blob call, so that it measures the
            // converted value and not the stored one.
            int length = sqlite3_column_bytes(statement, column);
            if (terms[t].collated && !wellFormedUtf8(static_cast<const char *>(data), length)) {
                // LocaleKey collates what SQLite's UTF-16 makes of it.
                value.utf16 = true;
                // The column is now converted to UTF-16, so its length is asked again in that
                // form. It is still in bytes, two to a unit.
                data = sqlite3_column_text16(statement, column);
                length = sqlite3_column_bytes16(statement, column);
            }
            value.kind = type == SQLITE_BLOB && !terms[t].collated ? Blob : Text;
            value.offset = uint32_t(chunk.bytes.size());
            value.length = uint32_t(length);
            if (data)
                chunk.bytes.append(static_cast<const char *>(data), size_t(length));
            break;
        }
        }
        chunk.values.push_back(value);
    }
}

// UTF-8 never turns into more UTF-16 units than it has bytes: a three-byte character gives one
// unit, a four-byte one gives two. A buffer of value.length units is therefore enough, and the
// resize cuts it to what was written.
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

// The one order used to rank, keep and sort rows here. It refers to the terms and the collator
// without owning them, so both must outlive it.
class Order
{
public:
    Order(const std::vector<Term> &terms, const UCollator *collator)
        : m_terms(terms)
        , m_collator(collator)
    {}

    [[nodiscard]] size_t width() const { return m_terms.size(); }

    // Negative when `a` sorts before `b`, positive when after. The first term that differs
    // decides, kinds before values. Counter settles ties and is not turned by `descending`, so
    // rows with different Counters never compare equal.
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
        // Two UTF-8 texts are compared where they lie. A single ill-formed one takes both through
        // UTF-16, since a collator call needs the pair in one form.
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

    // With a limit of 3 and `keepLargest`, rows that rank 5, 8 and 9 are kept with 5 at the front.
    // A row ranking 4 is passed over after one comparison; one ranking 7 takes the place of 5.
    void offer(const RowRef &row)
    {
        if (m_limit == 0)
            return;
        // A standard heap has its greatest element at the front, so the comparison is reversed for
        // `keepLargest` to bring the smallest kept row there.
        auto drops = [this](const Row &a, const Row &b) {
            const int c = m_order.compare(a.ref(), b.ref());
            return m_keepLargest ? c > 0 : c < 0;
        };
        if (m_rows.size() < m_limit) {
            m_rows.emplace_back();
            copy(row, m_order.width(), m_rows.back());
            std::push_heap(m_rows.begin(), m_rows.end(), drops);
            return;
        }
        const int c = m_order.compare(m_rows.front().ref(), row);
        if (m_keepLargest ? c > 0 : c < 0)
            return;
        // pop_heap moves the front row to the back, where the new row is copied over it.
        std::pop_heap(m_rows.begin(), m_rows.end(), drops);
        copy(row, m_order.width(), m_rows.back());
        std::push_heap(m_rows.begin(), m_rows.end(), drops);
    }

    // A row among the nearest of the whole selection is also among the nearest of its own thread,
    // so offering each thread's rows to one heap loses none.
    void take(const Nearest &other)
    {
        for (const Row &row : other.m_rows)
            offer(row.ref());
    }

    // In order, ascending.
    std::vector<qint64> counters()
    {
        // Sorting can break the heap order, so no offer() may follow.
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

// What one comparing thread finds in the chunks it takes.
struct Side
{
    Nearest below;
    Nearest above;
    Nearest head; // the first rows, where the pivot lies farther down
    Nearest tail; // the last rows
    // Rows that sort before the pivot; added up over the threads, this is the pivot's position.
    int rank = 0;
    int rows = 0;
};

// Chunks from the reading thread to the comparing ones, a few at a time.
class Queue
{
public:
    explicit Queue(size_t room)
        : m_room(room)
    {}

    // Waits while the queue is full, so that reading ahead of the comparing threads cannot pile up
    // the whole selection in memory.
    void put(std::unique_ptr<Chunk> chunk)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_chunks.size() < m_room; });
        m_chunks.push_back(std::move(chunk));
        // Both readers and comparers wait on this one condition; notify_one could wake a thread
        // that still has to wait.
        m_changed.notify_all();
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }
    // Nothing once closed and empty.
    std::unique_ptr<Chunk> take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_chunks.empty() || m_closed; });
        if (m_chunks.empty())
            return nullptr;
        std::unique_ptr<Chunk> chunk = std::move(m_chunks.front());
        m_chunks.pop_front();
        m_changed.notify_all();
        return chunk;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Chunk>> m_chunks;
    size_t m_room;
    bool m_closed = false;
};

constexpr size_t ChunkRows = 4096;

} // namespace

// `readers` must hold at least one connection; the first also answers the pivot and range queries.
// The connections have to see the same data, or the ranks added up from them would not belong to
// one state of the table.
std::optional<KeyedSpan> around(const std::vector<sqlite3 *> &readers, const QByteArray &select,
                                const QByteArray &pivotSelect, const std::vector<Term> &terms,
                                const UCollator *collator, std::optional<qint64> pivot, int before, int after,
                                int headRows, int tailRows)
{
    sqlite3 *db = readers.front();
    const Order order(terms, collator);
    Chunk pivotChunk;
    pivotChunk.width = terms.size();
    if (pivot) {
        Statement statement(db, pivotSelect);
        if (!statement.handle)
            return std::nullopt;
        sqlite3_bind_int64(statement.handle, 1, *pivot);
        const int step = sqlite3_step(statement.handle);
        if (step == SQLITE_ROW)
            read(statement.handle, terms, pivotChunk);
        else if (step != SQLITE_DONE)
            return std::nullopt;
    }
    // A pivot that its query does not find is no error: the pass goes on as if none were given and
    // returns rows from the start, without a pivotRank.
    const bool hasPivot = pivotChunk.size() == 1;
    const RowRef pivotRow = hasPivot ? pivotChunk.at(0) : RowRef();
    // With several readers each reads a range of Counters (bound as ?1 and ?2 of `select`).
    qint64 lowest = 0;
    qint64 highest = 0;
    if (readers.size() > 1) {
        Statement bounds(db, "SELECT min(Counter), max(Counter) FROM Holidays");
        if (!bounds.handle || sqlite3_step(bounds.handle) != SQLITE_ROW)
            return std::nullopt;
        lowest = sqlite3_column_int64(bounds.handle, 0);
        highest = sqlite3_column_int64(bounds.handle, 1);
    }
    std::vector<std::unique_ptr<Statement>> statements;
    for (size_t i = 0; i < readers.size(); ++i) {
        statements.push_back(std::make_unique<Statement>(readers[i], select));
        if (!statements.back()->handle)
            return std::nullopt;
        if (readers.size() > 1) {
            // The ranges join without overlap, each ending one below the next start. For Counters
            // 1 to 1000 and three readers they are 1 to 333, 334 to 666 and 667 to 1000, so each
            // row is counted once.
            const qint64 span = highest - lowest + 1;
            sqlite3_bind_int64(statements.back()->handle, 1, lowest + span * qint64(i) / qint64(readers.size()));
            sqlite3_bind_int64(statements.back()->handle, 2,
                               lowest + span * qint64(i + 1) / qint64(readers.size()) - 1);
        }
    }

    // These threads read; the others compare each row with the pivot and their nearest rows.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency() - readers.size(), 1, 6);
    std::vector<std::unique_ptr<Side>> sides;
    // Without a pivot one more row is kept above, in the place the pivot would take: `after` 256
    // gives 257 rows from position 0. With 256 on both sides of a pivot the span has up to 513.
    for (size_t i = 0; i < threads; ++i)
        sides.push_back(std::make_unique<Side>(
            Side{Nearest(order, hasPivot ? before : 0, true), Nearest(order, hasPivot ? after : after + 1, false),
                 Nearest(order, hasPivot ? headRows : 0, false), Nearest(order, tailRows, true), 0, 0}));
    Queue queue(threads * 2);
    std::vector<std::thread> comparing;
    for (size_t i = 0; i < threads; ++i) {
        comparing.emplace_back([&, side = sides[i].get()] {
            while (std::unique_ptr<Chunk> chunk = queue.take()) {
                side->rows += int(chunk->size());
                for (size_t r = 0; r < chunk->size(); ++r) {
                    const RowRef row = chunk->at(r);
                    // Offered before the pivot is looked for, because the pivot can itself be
                    // among the last rows.
                    side->tail.offer(row);
                    if (!hasPivot) {
                        side->above.offer(row);
                    } else if (row.counter == pivotRow.counter) {
                        // The pivot adds to `rows` but not to `rank`; it is put between the two
                        // sides after the merge.
                        continue;
                    } else if (order.compare(row, pivotRow) < 0) {
                        ++side->rank;
                        side->below.offer(row);
                        side->head.offer(row);
                    } else {
                        side->above.offer(row);
                    }
                }
            }
        });
    }
    // Hands over the last chunk even when it is part full or the read failed; the returned step
    // tells the caller which.
    auto readAll = [&](sqlite3_stmt *statement) {
        auto chunk = std::make_unique<Chunk>();
        chunk->width = terms.size();
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            read(statement, terms, *chunk);
            if (chunk->size() == ChunkRows) {
                queue.put(std::move(chunk));
                chunk = std::make_unique<Chunk>();
                chunk->width = terms.size();
            }
        }
        queue.put(std::move(chunk));
        return step;
    };
    std::vector<int> steps(readers.size(), SQLITE_DONE);
    {
        std::vector<std::thread> reading;
        for (size_t i = 1; i < readers.size(); ++i)
            reading.emplace_back([&, i] { steps[i] = readAll(statements[i]->handle); });
        steps[0] = readAll(statements[0]->handle);
        for (std::thread &thread : reading)
            thread.join();
    }
    int step = SQLITE_DONE;
    for (const int each : steps)
        step = each == SQLITE_DONE ? step : each;
    // Closed only after the readers are joined: a comparing thread leaves once the queue is closed
    // and empty, and a chunk put in later could go unread.
    queue.close();
    for (std::thread &thread : comparing)
        thread.join();
    // Tested only now, since an earlier return would destroy threads that are still joinable,
    // which ends the program.
    if (step != SQLITE_DONE)
        return std::nullopt;

    Side &all = *sides.front();
    for (size_t i = 1; i < sides.size(); ++i) {
        all.below.take(sides[i]->below);
        all.above.take(sides[i]->above);
        all.head.take(sides[i]->head);
        all.tail.take(sides[i]->tail);
        all.rank += sides[i]->rank;
        all.rows += sides[i]->rows;
    }
    KeyedSpan span;
    span.counters = all.below.counters();
    // The rows kept below end just before the pivot. At rank 1000 with 256 of them the span starts
    // at 744; at rank 100 there are only 100, and it starts at 0.
    span.first = all.rank - int(span.counters.size());
    if (hasPivot) {
        span.pivotRank = all.rank;
        span.counters.push_back(pivotRow.counter);
    }
    const std::vector<qint64> rest = all.above.counters();
    span.counters.insert(span.counters.end(), rest.begin(), rest.end());
    // The first rows are added only when the span does not already begin with them.
    if (span.first > 0)
        span.head = all.head.counters();
    span.rows = all.rows;
    // Likewise for the last rows: a span from 744 with 513 counters ends before position 1257, so
    // a selection of 1257 rows needs no tail and one of 5000 does.
    if (span.first + int(span.counters.size()) < span.rows)
        span.tail = all.tail.counters();
    return span;
}

} // namespace RankedPass
