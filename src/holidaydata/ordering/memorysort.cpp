/*
 * Sorts the rows of an SQLite query in memory and returns the Counters from its first column in
 * the order of the terms in the columns after it. The calling thread steps the statement and
 * copies values into chunks, and a finished chunk goes to a thread that turns collated texts into
 * ICU sort keys. Once the statement has ended and these threads are done, 32-bit row numbers are
 * sorted and merged in parallel, while the values stay where they are. A chunk's address must stay
 * fixed and its keys be complete before rows are compared.
 */
#include "holidaydata/ordering/memorysort.h"

#include "holidaydata/ordering/usablecores.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace MemorySort {

namespace {

// Rows are read in chunks; a full chunk's keys are made on another thread.
constexpr int ChunkBits = 16;
// A row number holds the chunk in its high 16 bits and the row within it in the low 16: row 5 of
// chunk 2 is 131077. The count must stay a power of two for the shifts and masks below.
constexpr uint32_t ChunkRows = 1u << ChunkBits;

using namespace SqliteValueOrder;

// 16 bytes a term of a row: a number, or where a text or blob lies.
struct Value
{
    // kind and real tell which member is in use: integer or floating for a Number, span for a text
    // or blob, none for Null.
    union
    {
        qint64 integer;
        double floating;
        struct
        {
            uint32_t offset; // in the chunk's bytes (collated terms: in its keys)
            uint32_t length;
        } span;
    };
    Class kind = Null;
    bool real = false;
};
// There is one Value per row and term, so a field that made it larger would raise the memory use
// of the whole sort.
static_assert(sizeof(Value) == 16);

// Term t of row i is at values[i * width + t], so counters and values must grow together. Spans
// hold offsets, not pointers, because the byte vectors move as they grow.
struct Chunk
{
    std::vector<qint64> counters;
    std::vector<Value> values; // one per term a row
    std::vector<char> bytes; // the texts and blobs of plain terms
    std::vector<char> raw; // the collated terms' texts, until their keys are made
    std::vector<char> keys;
};

int compareBytes(const char *a, uint32_t aLength, const char *b, uint32_t bLength)
{
    // The common length decides first, as unsigned bytes; if it is equal the shorter comes first,
    // so "ab" sorts before "abc".
    const int c = std::memcmp(a, b, std::min(aLength, bLength));
    if (c != 0)
        return c;
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

// Makes the chunk's collation keys from its raw texts, on a collator of its own.
void makeKeys(Chunk &chunk, const std::vector<Term> &terms, const UCollator *shared)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_clone(shared, &status);
    if (U_FAILURE(status) || !collator)
        return;
    std::vector<UChar> text(256);
    std::vector<uint8_t> key(256);
    // A starting size of one and a half times the text; the vector still grows if the keys need
    // more.
    chunk.keys.reserve(chunk.raw.size() + chunk.raw.size() / 2);
    const size_t width = terms.size();
    for (size_t v = 0; v < chunk.values.size(); ++v) {
        Value &value = chunk.values[v];
        // Values lie row by row, so the remainder gives the term. Null has no text and keeps its
        // kind.
        if (!terms[v % width].collated || value.kind == Null)
            continue;
        int32_t length = 0;
        status = U_ZERO_ERROR;
        u_strFromUTF8Lenient(text.data(), int32_t(text.size()), &length, chunk.raw.data() + value.span.offset,
                             int32_t(value.span.length), &status);
        // ICU reports the full length even when the buffer is too small, so one retry is enough.
        // The status must be reset, since ICU functions return at once on an earlier error.
        if (status == U_BUFFER_OVERFLOW_ERROR || length > int32_t(text.size())) {
            text.resize(size_t(length) + 1);
            status = U_ZERO_ERROR;
            u_strFromUTF8Lenient(text.data(), int32_t(text.size()), &length, chunk.raw.data() + value.span.offset,
                                 int32_t(value.span.length), &status);
        }
        int32_t size = ucol_getSortKey(collator, text.data(), length, key.data(), int32_t(key.size()));
        // ucol_getSortKey returns the size needed, also when it did not fit. The larger buffer is
        // kept for the texts that follow.
        if (size > int32_t(key.size())) {
            key.resize(size_t(size));
            size = ucol_getSortKey(collator, text.data(), length, key.data(), size);
        }
        // From here on the value is the key: it compares by bytes like a blob, and its span points
        // into keys instead of raw. The offset is taken before the key is appended.
        value.kind = Blob;
        value.span.offset = uint32_t(chunk.keys.size());
        value.span.length = uint32_t(size);
        chunk.keys.insert(chunk.keys.end(), key.begin(), key.begin() + size);
    }
    ucol_close(collator);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<char>().swap(chunk.raw);
    chunk.keys.shrink_to_fit();
}

// Sorts order in parts on their own threads, then merges them pairwise, also in parallel.
template<typename Compare>
void sortInParts(std::vector<uint32_t> &order, const Compare &compare)
{
    // The bounds cut the rows into nearly equal runs: 10 rows in 4 parts give 0, 2, 5, 7, 10.
    const size_t parts = std::clamp<size_t>(usableCores(), 1, 8);
    std::vector<size_t> bounds;
    for (size_t p = 0; p <= parts; ++p)
        bounds.push_back(order.size() * p / parts);
    {
        // The block matters: a future from std::async waits in its destructor, so all runs are
        // sorted when it ends and merging can begin.
        std::vector<std::future<void>> sorting;
        for (size_t p = 0; p < parts; ++p) {
            sorting.push_back(std::async(std::launch::async, [&, p] {
                std::sort(order.begin() + std::ptrdiff_t(bounds[p]), order.begin() + std::ptrdiff_t(bounds[p + 1]),
                          compare);
            }));
        }
    }
    std::vector<uint32_t> merged(order.size());
    // Each round halves the runs, until two bounds, and so one run, are left.
    while (bounds.size() > 2) {
        std::vector<size_t> next;
        std::vector<std::future<void>> merging;
        for (size_t p = 0; p + 1 < bounds.size(); p += 2) {
            const size_t first = bounds[p];
            const size_t middle = bounds[p + 1];
            // A run without a partner gets an empty right side and is just copied into merged,
            // which must hold all rows before the swap.
            const size_t end = p + 2 < bounds.size() ? bounds[p + 2] : middle;
            next.push_back(first);
            // Each pair merged in pieces: a piece of the left run and the part
            // of the right run that falls among it (no two rows are equal).
            const size_t pieces = std::max<size_t>(1, parts / (bounds.size() / 2));
            size_t right = middle;
            for (size_t k = 0; k < pieces; ++k) {
                const size_t leftFrom = first + (middle - first) * k / pieces;
                const size_t leftTo = first + (middle - first) * (k + 1) / pieces;
                // The right run is cut before the first row that does not sort below the next
                // piece's first left row. The last piece takes all that remains.
                const size_t rightTo = k + 1 == pieces
                    ? end
                    : size_t(std::lower_bound(order.begin() + std::ptrdiff_t(right),
                                              order.begin() + std::ptrdiff_t(end), order[leftTo], compare)
                             - order.begin());
                const size_t rightFrom = right;
                right = rightTo;
                merging.push_back(std::async(std::launch::async, [&, leftFrom, leftTo, rightFrom, rightTo, middle] {
                    // Output starts after the rows of both runs that earlier pieces write: with
                    // runs at 0 and 10, a piece from 5 and 13 writes from 8. The pieces therefore
                    // write separate ranges and only read order.
                    std::merge(order.begin() + std::ptrdiff_t(leftFrom), order.begin() + std::ptrdiff_t(leftTo),
                               order.begin() + std::ptrdiff_t(rightFrom), order.begin() + std::ptrdiff_t(rightTo),
                               merged.begin() + std::ptrdiff_t(leftFrom + (rightFrom - middle)), compare);
                }));
            }
        }
        next.push_back(bounds.back());
        // The tasks use order and merged by reference, so they must all be done before the two are
        // swapped.
        for (std::future<void> &done : merging)
            done.wait();
        order.swap(merged);
        bounds.swap(next);
    }
}

// The rows' counters in the order of their terms.
std::vector<qint64> sortedCounters(const std::vector<std::unique_ptr<Chunk>> &chunks, const std::vector<Term> &terms)
{
    const size_t width = terms.size();
    auto compare = [&](uint32_t a, uint32_t b) {
        const Chunk &x = *chunks[a >> ChunkBits];
        const Chunk &y = *chunks[b >> ChunkBits];
        const size_t i = a & (ChunkRows - 1);
        const size_t j = b & (ChunkRows - 1);
        for (size_t t = 0; t < width; ++t) {
            const Value &u = x.values[i * width + t];
            const Value &v = y.values[j * width + t];
            // Different kinds are decided by their order in Class alone; values are compared only
            // within one kind, and two Nulls count as equal.
            int c = int(u.kind) - int(v.kind);
            if (c == 0 && u.kind == Number)
                c = compareNumbers(u, v);
            else if (c == 0 && u.kind != Null) {
                const char *ux = (terms[t].collated ? x.keys : x.bytes).data();
                const char *vy = (terms[t].collated ? y.keys : y.bytes).data();
                c = compareBytes(ux + u.span.offset, u.span.length, vy + v.span.offset, v.span.length);
            }
            if (c != 0)
                return terms[t].descending ? c > 0 : c < 0;
        }
        // Ties go by ascending Counter, even under descending terms. This gives rows with equal
        // terms a fixed order, which the merge in pieces relies on.
        return x.counters[i] < y.counters[j];
    };
    std::vector<uint32_t> order;
    for (size_t c = 0; c < chunks.size(); ++c) {
        for (size_t i = 0; i < chunks[c]->counters.size(); ++i)
            order.push_back(uint32_t(c << ChunkBits) | uint32_t(i));
    }
    sortInParts(order, compare);
    std::vector<qint64> result;
    result.reserve(order.size());
    for (const uint32_t row : order)
        result.push_back(chunks[row >> ChunkBits]->counters[row & (ChunkRows - 1)]);
    return result;
}

} // namespace

std::optional<std::vector<qint64>> counters(sqlite3 *db, const QByteArray &select, const std::vector<Term> &terms,
                                            const UCollator *collator)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, select.constData(), int(select.size()), &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    const size_t width = terms.size();
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<std::future<void>> making;
    auto finish = [&](Chunk &chunk) {
        // A vector grown by doubling holds up to twice its texts until the sort ends.
        chunk.bytes.shrink_to_fit();
        // The thread holds references to the chunk and the terms. The chunk is allocated on its
        // own, so the list of chunks may grow meanwhile, but nothing may be added to a chunk
        // handed over here.
        making.push_back(std::async(std::launch::async, makeKeys, std::ref(chunk), std::cref(terms), collator));
    };
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // A full chunk is handed over before the next one starts, so keys are made while reading
        // goes on.
        if (chunks.empty() || chunks.back()->counters.size() == ChunkRows) {
            if (!chunks.empty())
                finish(*chunks.back());
            chunks.push_back(std::make_unique<Chunk>());
            chunks.back()->counters.reserve(ChunkRows);
            chunks.back()->values.reserve(ChunkRows * width);
        }
        Chunk &chunk = *chunks.back();
        chunk.counters.push_back(sqlite3_column_int64(statement, 0));
        for (size_t t = 0; t < width; ++t) {
            // Collated, any value orders by the key of its text (made later from chunk.raw).
            const ColumnValue read = readColumn(statement, int(t) + 1, terms[t]);
            Value value;
            // Sets the whole union, so that a Null does not carry undefined bytes.
            value.integer = 0;
            value.kind = read.kind;
            value.real = read.real;
            if (read.kind == Number && read.real) {
                value.floating = read.floating;
            } else if (read.kind == Number) {
                value.integer = read.integer;
            } else if (read.kind != Null) {
                std::vector<char> &store = terms[t].collated ? chunk.raw : chunk.bytes;
                // The offset is the store's size before the bytes are added. They have to be
                // copied, because SQLite's column pointers do not outlast the next step.
                value.span.offset = uint32_t(store.size());
                value.span.length = uint32_t(read.length);
                if (read.data)
                    store.insert(store.end(), read.data, read.data + read.length);
            }
            chunk.values.push_back(value);
        }
    }
    // All values have been copied, so the statement can go before the keys are finished.
    sqlite3_finalize(statement);
    if (!chunks.empty())
        finish(*chunks.back());
    for (std::future<void> &made : making)
        made.wait();
    // Any other end, such as an error or an interruption, gives no result rather than a partial
    // order. The check comes after the wait, when no thread still uses the chunks.
    if (step != SQLITE_DONE)
        return std::nullopt;

    return sortedCounters(chunks, terms);
}

} // namespace MemorySort
