/*
 * Maps positions in an ordered selection to Counters and back, over a named Qt connection. open()
 * sets the selection and the count; keyAt() then serves a position from m_windows, a cache of
 * 256-key blocks, or for a ranked selection from m_spans, and queries when neither holds it.
 * Lookups by key or condition count the rows before the row found, then fill its window by seeks
 * so that the following keyAt() hits the cache. The const readers change both mutable caches.
 * m_kept and m_leftOut overlay the rows written since open(), and position arithmetic has to allow
 * for the kept ones.
 */
#include "holidaydata/ordering/keywindows.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holiday.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

// The engine is held by reference, so it must outlive this object. No connection is touched before
// open().
KeyWindows::KeyWindows(const DatabaseEngine &engine, QString connectionName, bool shared)
    : m_engine(engine)
    , m_connectionName(std::move(connectionName))
    , m_shared(shared)
{}

KeyWindows::~KeyWindows()
{
    close();
}

void KeyWindows::close()
{
    // The caches go in shared mode too; the connection is left alone there, since it belongs to
    // the caller.
    m_windows.clear();
    m_spans.clear();
    m_count = 0;
    m_open = false;
    if (m_shared || !QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The inner block ends the handle before removeDatabase(), which Qt wants called with no
        // QSqlDatabase of that name in use. Passing false keeps database() from opening a closed
        // connection just to close it again.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

DatabaseStatus KeyWindows::open(const QString &databaseName, const KeyedSelection &selection,
                                std::optional<qint64> pivot)
{
    // Whatever the previous selection left must go first: windows and spans are looked up by
    // position alone, so old entries would answer for the new order.
    m_windows.clear();
    m_spans.clear();
    m_count = 0;
    m_selection = selection;
    // The condition is kept apart from m_selection.where, which leaveOut() rewrites; findFirst()
    // needs the plain one to reach the kept rows.
    m_where = selection.where;
    m_leftOut.clear();
    m_kept.clear();
    if (m_shared)
        return openKeyset();
    // databaseName counts only when the connection is opened here. An open one is used again as it
    // is, so going to another database needs a close() first.
    if (!m_open) {
        close();
        QSqlDatabase db = QSqlDatabase::addDatabase(m_engine.driverName(), m_connectionName);
        const DatabaseStatus status = m_engine.open(db, databaseName);
        if (!status) {
            // The local handle is let go before close() removes the connection.
            db = QSqlDatabase();
            close();
            return status;
        }
        m_open = true;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The old snapshot ends; the count's read begins the new one, which lasts
    // until the next open.
    db.rollback();
    if (!db.transaction())
        return m_engine.statusOf(db.lastError());
    // A ranked order's first pass begins the snapshot, so that readers beside it share it.
    const bool ranked = m_selection.ranked;
    if (ranked) {
        if (!readSpan(pivot, Window, Window, true)) {
            // The error is read before the rollback, which is a database call of its own and could
            // replace it.
            const DatabaseStatus failed = m_engine.statusOf(db.lastError());
            db.rollback();
            return failed;
        }
        // The pass counted the snapshot's rows: no count query walks them again.
        m_count = m_spans.back().rows;
        return DatabaseStatus::success();
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(m_selection.count()) || !query.next()) {
        const DatabaseStatus failed = m_engine.statusOf(query.lastError());
        db.rollback();
        return failed;
    }
    m_count = query.value(0).toInt();
    // Ends the count's statement before the next read; the transaction and its snapshot go on.
    query.finish();
    // The first screen's window, read at once: a file that cannot be read says so here.
    const DatabaseStatus status = m_count > 0 ? readWindow(0) : DatabaseStatus::success();
    // A failed first window leaves the object empty, with count 0, but the connection stays open
    // for another try.
    if (!status) {
        m_windows.clear();
        m_count = 0;
        db.rollback();
    }
    return status;
}

// Opens a selection on the caller's connection without a transaction. The rows can therefore
// change between the two queries here, and between later window reads.
DatabaseStatus KeyWindows::openKeyset()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The first window, read first: a selection shorter than it is counted by it.
    if (!query.exec(m_selection.keys() + QStringLiteral(" ORDER BY ") + m_selection.order()
                    + QStringLiteral(" LIMIT %1").arg(Window)))
        return m_engine.statusOf(query.lastError());
    // Owned here until m_windows.insert() takes it over, so a return in between has to delete it.
    auto *first = new std::vector<qint64>;
    while (query.next())
        first->push_back(query.value(0).toLongLong());
    query.finish();
    // Fewer than 256 keys means the LIMIT was not reached and the whole selection is in hand: 40
    // keys give a count of 40 with no second query. Exactly 256 may have more behind them and are
    // counted.
    if (first->size() < size_t(Window)) {
        m_count = int(first->size());
        m_windows.insert(0, first);
        return DatabaseStatus::success();
    }
    // Counted exactly: a count from the statistics leaves the last rows of a long
    // scroll empty or out of reach.
    if (!query.exec(m_selection.count()) || !query.next()) {
        delete first;
        return m_engine.statusOf(query.lastError());
    }
    m_count = query.value(0).toInt();
    query.finish();
    // With no snapshot, rows may have gone between the two queries; the window must not reach past
    // the count.
    first->resize(std::min(first->size(), size_t(m_count)));
    m_windows.insert(0, first);
    return DatabaseStatus::success();
}

// Reads one window by OFFSET and caches it even when the query fails, with 0 in the places not
// read. keyAt() then finds the window present and does not query again until it is dropped.
DatabaseStatus KeyWindows::readWindow(int window) const
{
    const int first = window * Window;
    const int last = std::min(m_count, first + Window);
    // The rows kept in their places are no part of the table's order: the others are counted without them.
    const auto keptBefore = [this](int position) {
        return int(
            std::count_if(m_kept.begin(), m_kept.end(), [position](const auto &k) { return k.first < position; }));
    };
    // The query sees the selection without its kept rows, so both the amount and the start are
    // reduced. With rows kept at 10 and 520, window 2 (512 to 767) wants 255 others, starting at
    // number 511 among the others.
    const int others = std::max(0, last - first - (keptBefore(last) - keptBefore(first)));
    const int othersFirst = first - keptBefore(first);
    std::vector<qint64> keys(size_t(others), 0);
    // From whichever end is nearer, so that OFFSET walks at most half the selection.
    const bool fromEnd = first >= m_count / 2;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (query.prepare(m_selection.keys() + QStringLiteral(" ORDER BY ") + m_selection.order(fromEnd)
                      + QStringLiteral(" LIMIT ? OFFSET ?"))) {
        query.addBindValue(others);
        // Counted from the end, the offset is the number of other rows after the window. With 1000
        // rows, two of them kept, and the window above, that is 1000 - 2 - 511 - 255 = 232.
        query.addBindValue(fromEnd ? m_count - int(m_kept.size()) - othersFirst - others : othersFirst);
        if (query.exec()) {
            for (size_t i = 0; i < keys.size() && query.next(); ++i)
                keys[i] = query.value(0).toLongLong();
        }
    }
    const DatabaseStatus status = query.lastError().isValid() ? m_engine.statusOf(query.lastError())
                                                              : DatabaseStatus::success();
    query.finish();
    // Rows read from the end arrive last first; the window is stored in ascending position.
    if (fromEnd)
        std::reverse(keys.begin(), keys.end());
    m_windows.insert(window, withKept(first, last, keys));
    return status;
}

// One pass can yield three spans: the head at position 0, the tail that ends at the last row, and
// the part around the pivot. A failed pass leaves m_spans as it was.
bool KeyWindows::readSpan(std::optional<qint64> pivot, int before, int after, bool startsRead) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    std::optional<KeyedSpan> span = m_engine.rankedSpan(db, m_selection, pivot, before, after, startsRead);
    if (!span)
        return false;
    if (!span->head.empty())
        m_spans.push_back(KeyedSpan{0, std::move(span->head), std::nullopt, {}, {}, 0});
    if (!span->tail.empty()) {
        // The tail's start follows from the total: 1000 rows with a tail of 256 begin it at 744.
        // It is worked out before the tail is moved away.
        const int first = span->rows - int(span->tail.size());
        m_spans.push_back(KeyedSpan{first, std::move(span->tail), std::nullopt, {}, {}, 0});
    }
    // The pivot's span has to go in last: open() takes rows and positionOf() takes pivotRank from
    // the back of the list.
    m_spans.push_back(std::move(*span));
    // The oldest spans are dropped beyond 16. This moves the elements, so iterators into m_spans
    // do not survive a successful pass.
    if (m_spans.size() > KeptSpans)
        m_spans.erase(m_spans.begin(), m_spans.end() - KeptSpans);
    return true;
}

std::optional<qint64> KeyWindows::spanKeyAt(int position) const
{
    // Latest first, as in positionOf(): a scroll tends to stay near the span read last.
    for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
        if (position >= span->first && position < span->first + int(span->counters.size()))
            return span->counters[size_t(position - span->first)];
    }
    return std::nullopt;
}

std::optional<int> KeyWindows::positionOf(qint64 counter) const
{
    for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
        const auto at = std::find(span->counters.begin(), span->counters.end(), counter);
        if (at != span->counters.end())
            return span->first + int(at - span->counters.begin());
    }
    // In no span yet: a pass around this row finds its rank, and its neighbours are then at hand
    // for keyAt(). The rank is empty when the pass gave the pivot none.
    if (!readSpan(counter, Window, Window))
        return std::nullopt;
    return m_spans.back().pivotRank;
}

qint64 KeyWindows::keyAt(int position) const
{
    // 0 stands for no row here, as it does for a place that could not be read.
    if (position < 0 || position >= m_count)
        return 0;
    if (m_selection.ranked) {
        if (const std::optional<qint64> key = spanKeyAt(position))
            return *key;
        // Next to a span: a pass from its edge; farther off, the order clause.
        for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
            // A span from 512 with 513 keys ends at 1025, so positions 1025 to 1280 are read
            // forward from its last key, and 256 to 511 backward from its first.
            const int end = span->first + int(span->counters.size());
            const bool after = position >= end && position < end + Window;
            const bool before = position < span->first && position >= span->first - Window;
            if ((after || before) && !span->counters.empty()
                && readSpan(after ? span->counters.back() : span->counters.front(), before ? Window : 0,
                            after ? Window : 0)) {
                if (const std::optional<qint64> key = spanKeyAt(position))
                    return *key;
                // After a successful pass the loop must end, because readSpan() has changed the
                // vector being walked. A failed pass has changed nothing, and the next span may be
                // tried.
                break;
            }
        }
    }
    const int window = position / Window;
    // A keyset selection first seeks from a window beside this one; the OFFSET read is the
    // fallback, and the usual way for other selections. Position 700 is in window 2, at index 188.
    if (!m_windows.contains(window) && !(m_selection.keyset && extendFromNeighbour(window)))
        readWindow(window);
    const std::vector<qint64> *keys = m_windows.object(window);
    const size_t at = size_t(position - window * Window);
    return keys && at < keys->size() ? (*keys)[at] : 0;
}

std::optional<int> KeyWindows::findFirst(const QString &condition, const QVariantList &binds,
                                         const std::vector<qint64> &leftOut) const
{
    // Its position already counts the kept rows ahead of it, so it can be compared directly with
    // the places in m_kept.
    const std::optional<int> found = firstInOrder(condition, binds, leftOut);
    if (m_kept.empty())
        return found;
    // The kept rows match by the values they hold now, in the places they are shown.
    QStringList counters;
    for (const auto &kept : m_kept)
        counters << QString::number(kept.second);
    // m_selection.where excludes the kept rows, so they are searched under the plain condition. A
    // failure from here on still returns what the ordered search found.
    KeyedSelection all = m_selection;
    all.where = m_where;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(all.keys(QLatin1Char('(') + condition + QStringLiteral(") AND ") + HolidayFields::Counter
                                + QStringLiteral(" IN (") + counters.join(QLatin1Char(',')) + QLatin1Char(')'))))
        return found;
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec())
        return found;
    // The rows come in no given order, so the lowest place wins: a match found at 90 gives way to
    // a matching row kept at 40.
    std::optional<int> first = found;
    while (query.next()) {
        const qint64 counter = query.value(0).toLongLong();
        for (const auto &[at, kept] : m_kept) {
            if (kept == counter && (!first || at < *first))
                first = at;
        }
    }
    query.finish();
    return first;
}

std::optional<int> KeyWindows::firstInOrder(const QString &condition, const QVariantList &binds,
                                            const std::vector<qint64> &leftOut) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QString extra = condition;
    if (!leftOut.empty()) {
        const QStringList marks(qsizetype(leftOut.size()), QStringLiteral("?"));
        // The parentheses keep an OR inside the condition from escaping the added AND.
        extra = QLatin1Char('(') + extra + QStringLiteral(") AND Counter NOT IN (") + marks.join(QLatin1Char(','))
            + QLatin1Char(')');
    }
    QSqlQuery first(db);
    first.setForwardOnly(true);
    if (!first.prepare(m_selection.keys(extra) + QStringLiteral(" ORDER BY ") + m_selection.order()
                       + QStringLiteral(" LIMIT 1")))
        return std::nullopt;
    // Placeholders bind in the order they stand in the text: the condition's values, then the
    // Counters left out.
    for (const QVariant &value : binds)
        first.addBindValue(value);
    for (const qint64 key : leftOut)
        first.addBindValue(key);
    if (!first.exec() || !first.next())
        return std::nullopt;
    const qint64 found = first.value(0).toLongLong();
    first.finish();

    // The query gives a key but no position. The row's sort values are read and the rows before
    // them counted, which avoids walking the order up to the match.
    const std::optional<QVariantList> termValues = termValuesOf(found);
    if (!termValues)
        return std::nullopt;
    const std::optional<int> position = rowsBefore(*termValues);
    if (!position)
        return std::nullopt;
    // Caches the window around the match, unless it is there already, so showing the row needs no
    // OFFSET read.
    fillFrom(*position / Window, *position, found, *termValues);
    return position;
}

void KeyWindows::removed(int position)
{
    if (position < 0 || position >= m_count)
        return;
    // The count drops first, so the windows read again later end at the new last row. With rows
    // kept at 300 and 600, removing position 300 forgets the first and moves the second to 599.
    --m_count;
    m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(),
                                [position](const auto &k) { return k.first == position; }),
                 m_kept.end());
    for (auto &kept : m_kept)
        kept.first -= kept.first > position ? 1 : 0;
    // Its window and those after it hold the old places; they are read again
    // from the rows before it.
    const QList<int> windows = m_windows.keys();
    for (const int window : windows) {
        if (window >= position / Window)
            m_windows.remove(window);
    }
}

void KeyWindows::keep(int position, qint64 counter)
{
    if (position < 0 || position >= m_count || keptAt(position))
        return;
    // The row leaves the queried order but not the count, because it still fills its place. Cached
    // windows stay as they are.
    leaveOut(counter);
    // Inserted in ascending position, which rowsBefore() relies on.
    m_kept.insert(std::upper_bound(m_kept.begin(), m_kept.end(), std::make_pair(position, counter)),
                  std::make_pair(position, counter));
}

const qint64 *KeyWindows::keptAt(int position) const
{
    // The pointer leads into m_kept and holds until that list changes.
    for (const auto &[at, counter] : m_kept) {
        if (at == position)
            return &counter;
    }
    return nullptr;
}

int KeyWindows::pastKept(int at, int step) const
{
    // Ends at the first free place, which may lie outside the window or be -1, so callers check
    // the result against their bounds.
    while (keptAt(at))
        at += step;
    return at;
}

std::vector<qint64> *KeyWindows::withKept(int first, int last, const std::vector<qint64> &others) const
{
    // The caller owns the result and hands it to the cache. For places 256 to 259 with a row kept
    // at 257, three others go to 256, 258 and 259; places with no key left for them stay 0.
    auto *keys = new std::vector<qint64>(size_t(std::max(0, last - first)), 0);
    size_t next = 0;
    for (int at = first; at < last; ++at) {
        if (const qint64 *counter = keptAt(at))
            (*keys)[size_t(at - first)] = *counter;
        else if (next < others.size())
            (*keys)[size_t(at - first)] = others[next++];
    }
    return keys;
}

void KeyWindows::leaveOut(qint64 counter)
{
    // The condition is rebuilt from m_where each time, so it does not nest deeper with each row:
    // after 5 and 9 it is the original in parentheses, with one list (5,9). m_count is not changed
    // here.
    m_leftOut.push_back(counter);
    QStringList counters;
    for (const qint64 key : m_leftOut)
        counters << QString::number(key);
    const QString condition = HolidayFields::Counter + QStringLiteral(" NOT IN (") + counters.join(QLatin1Char(','))
        + QLatin1Char(')');
    m_selection.where = m_where.isEmpty() ? condition
                                          : QLatin1Char('(') + m_where + QStringLiteral(") AND ") + condition;
}

std::optional<int> KeyWindows::placeOf(qint64 counter) const
{
    // Kept rows are looked up first: their present values would place them elsewhere in the order,
    // and they are shown where they were.
    for (const auto &[at, kept] : m_kept) {
        if (kept == counter)
            return at;
    }
    const std::optional<QVariantList> termValues = termValuesOf(counter);
    if (!termValues)
        return std::nullopt;
    const std::optional<int> position = rowsBefore(*termValues);
    if (position)
        fillFrom(*position / Window, *position, counter, *termValues);
    return position;
}

std::optional<QVariantList> KeyWindows::termValuesOf(qint64 key) const
{
    QSqlQuery values(QSqlDatabase::database(m_connectionName, false));
    values.setForwardOnly(true);
    if (!values.prepare(m_selection.termValues()))
        return std::nullopt;
    values.addBindValue(key);
    // Nothing when the query fails or the row is no longer found; extendFromNeighbour() uses this
    // to pass over deleted rows.
    if (!values.exec() || !values.next())
        return std::nullopt;
    QVariantList termValues;
    for (int i = 0; i < m_selection.terms.size(); ++i)
        termValues << values.value(i);
    values.finish();
    return termValues;
}

std::optional<int> KeyWindows::rowsBefore(const QVariantList &termValues) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QVariantList countBinds;
    const QString counted = m_selection.rowsBefore(termValues, countBinds);
    QSqlQuery before(db);
    before.setForwardOnly(true);
    if (!before.prepare(counted))
        return std::nullopt;
    for (const QVariant &value : countBinds)
        before.addBindValue(value);
    if (!before.exec() || !before.next())
        return std::nullopt;
    qint64 position = before.value(0).toLongLong();
    before.finish();
    // Counted without the kept rows: each one at or before the place comes first.
    for (const auto &kept : m_kept)
        position += kept.first <= position ? 1 : 0;
    // Rows another user added since the count never put the row outside the rows shown.
    return int(std::clamp<qint64>(position, 0, std::max(0, m_count - 1)));
}

bool KeyWindows::extendFromNeighbour(int window) const
{
    // The window before is preferred, the one after is used only without it. Both belong to the
    // cache and are not to be deleted here.
    const std::vector<qint64> *previous = m_windows.object(window - 1);
    const std::vector<qint64> *next = previous ? nullptr : m_windows.object(window + 1);
    const std::vector<qint64> *neighbour = previous ? previous : next;
    if (!neighbour)
        return false;
    // From the nearest row of the neighbour that is still there: another user
    // may have deleted its edge since it was read.
    const int size = int(neighbour->size());
    for (int i = 0; i < size; ++i) {
        // Starts at the edge that touches the wanted window: the last row of the previous one, or
        // the first of the next. A 0 is a place that was not read and cannot serve as a start.
        const int at = previous ? size - 1 - i : i;
        const qint64 key = (*neighbour)[size_t(at)];
        if (key == 0)
            continue;
        if (const std::optional<QVariantList> termValues = termValuesOf(key)) {
            // The place of that row in the whole selection: index 255 of window 1 is 511, just
            // before window 2 begins at 512.
            const int position = previous ? (window - 1) * Window + at : (window + 1) * Window + at;
            fillFrom(window, position, key, *termValues);
            return m_windows.contains(window);
        }
    }
    return false;
}

void KeyWindows::fillFrom(int window, int position, qint64 key, const QVariantList &termValues) const
{
    // A window already cached is never replaced, so callers may ask without checking first.
    if (position >= m_count || m_windows.contains(window))
        return;
    const int first = window * Window;
    const int last = std::min(m_count, first + Window);
    auto *keys = new std::vector<qint64>(size_t(last - first), 0);
    // The known row may lie in a neighbouring window; then it serves as a starting point and is
    // not stored.
    if (position >= first && position < last)
        (*keys)[size_t(position - first)] = key;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Reads the rows of each part in turn, nearest first, until `wanted` are in.
    auto take = [&](const QVector<KeyedSelection::Part> &parts, bool backward, int wanted, auto put) {
        // Both captures are by reference, so the amount still wanted runs down across the parts:
        // if the first of 100 wanted rows' parts gives 30, the next is limited to 70.
        const auto read = [&wanted, &put](QSqlQuery &query) {
            if (!query.exec())
                return false;
            while (wanted > 0 && query.next()) {
                put(query.value(0).toLongLong());
                --wanted;
            }
            query.finish();
            return true;
        };
        // On a server all parts in one statement: each statement costs round trips.
        if (m_selection.keyset && !parts.isEmpty()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.prepare(m_selection.nearest(parts, backward)))
                return;
            // The binding order follows the statement: each part's values and its own limit, then
            // the limit on the whole.
            for (const KeyedSelection::Part &part : parts) {
                for (const QVariant &value : part.binds)
                    query.addBindValue(value);
                query.addBindValue(wanted);
            }
            query.addBindValue(wanted);
            read(query);
            return;
        }
        for (const KeyedSelection::Part &part : parts) {
            if (wanted <= 0)
                return;
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.prepare(m_selection.keys(part.condition) + QStringLiteral(" ORDER BY ")
                               + m_selection.order(backward) + QStringLiteral(" LIMIT ?")))
                return;
            for (const QVariant &value : part.binds)
                query.addBindValue(value);
            query.addBindValue(wanted);
            if (!read(query))
                return;
        }
    };
    // The rows kept in their places are passed over: the table has them elsewhere.
    int next = std::max(position + 1, first);
    // The amount asked for includes places held by kept rows, so more rows may arrive than there
    // are free places; the check against last lets the surplus go.
    if (last > next)
        take(m_selection.after(termValues), false, last - next, [&](qint64 k) {
            if ((next = pastKept(next, 1)) < last)
                (*keys)[size_t(next++ - first)] = k;
        });
    if (position > first) {
        QVector<KeyedSelection::Part> before = m_selection.before(termValues);
        // Reading runs backward from the known row, so the parts are turned round to bring the
        // nearest first.
        std::reverse(before.begin(), before.end());
        // A known row beyond the window starts the filling at the window's last place: from
        // position 768, window 2 is filled from 767 down to 512.
        int previous = std::min(position, last) - 1;
        take(before, true, previous - first + 1, [&](qint64 k) {
            if ((previous = pastKept(previous, -1)) >= first)
                (*keys)[size_t(previous-- - first)] = k;
        });
    }
    // The places passed over above get their kept Counters now, before the cache takes the vector.
    for (const auto &[at, counter] : m_kept) {
        if (at >= first && at < last)
            (*keys)[size_t(at - first)] = counter;
    }
    m_windows.insert(window, keys);
}
