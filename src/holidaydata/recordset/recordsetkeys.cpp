/*
 * Presents a selection of holidays as a list of Counters and reads the rows themselves only when
 * they are asked for. selectsHolidays() has to come before read(), which takes its columns from
 * that probe, and clear() has to come between two reads, because read() adds to the lists it
 * finds. Each access by row goes through keyAt() to a Counter, and the values then come from a
 * cache filed by Counter. After the set's own writes, added(), updated() and removed() keep rows
 * and Counters in step without a new read.
 */
#include "holidaydata/recordset/recordsetkeys.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/ordering/keywindows.h"
#include "holidaydata/recordset/recordsetfields.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using RecordSetFields::AllFields;
using RecordSetFields::tableField;

} // namespace

RecordSetKeys::RecordSetKeys(const DatabaseEngine &engine, const QString &connectionName)
    : m_engine(engine)
    , m_connectionName(connectionName)
{}

RecordSetKeys::~RecordSetKeys() = default;

// Leaves m_windows in place, so that the next read() opens the same windows again. They are
// dropped by closeConnection() or by an open that fails.
void RecordSetKeys::clear()
{
    m_keys.clear();
    m_cache.clear();
    m_keyed = false;
    m_windowed = false;
    m_selection.reset();
    m_removed.clear();
    m_removedKeys.clear();
    m_appended.clear();
}

void RecordSetKeys::closeConnection()
{
    m_windows.reset();
    m_windowed = false;
    m_probedText.clear();
    // The key reads are prepared on the connection, so the next one opened has to have them
    // prepared again.
    m_keyReadsPrepared = false;
}

// The answer is remembered by text alone: the same text with other values is not probed again.
bool RecordSetKeys::selectsHolidays(const QString &sql, const QVariantList &values)
{
    if (sql != m_probedText)
        probeSource(sql, values);
    return m_probedKeyed;
}

void RecordSetKeys::probeSource(const QString &sql, const QVariantList &values)
{
    // Noted before anything can fail, so that a text the database refuses is remembered as not
    // keyed and is not tried again on each call.
    m_probedText = sql;
    m_probedKeyed = false;
    m_probedColumns.clear();
    QSqlQuery probe(QSqlDatabase::database(m_connectionName, false));
    probe.setForwardOnly(true);
    if (!probe.prepare(m_engine.columnsOf(sql)))
        return;
    for (int i = 0; i < values.size(); ++i)
        probe.bindValue(i, values[i]);
    if (!probe.exec())
        return;
    const QSqlRecord record = probe.record();
    probe.finish();
    QStringList seen;
    for (int i = 0; i < record.count(); ++i) {
        const QString field = tableField(record.fieldName(i));
        // A column that is no field of the table, or a field that comes twice, ends the probe with
        // m_probedKeyed still false. The columns gathered up to then mean nothing, so
        // probedColumns() counts only after a yes.
        if (field.isEmpty() || seen.contains(field))
            return;
        seen << field;
        m_probedColumns << field;
    }
    // The order of the columns is free, but all six fields must be there: a text with five of them
    // leaves seen at 5 and is not keyed.
    m_probedKeyed = seen.size() == int(std::size(AllFields));
}

// Gets the Counters in one of three ways: through windows if the engine's selection asks for them,
// as a list the engine has sorted, or by a plain query. m_keyed is set before any of them can
// fail, so active() is true after a failed read as well.
DatabaseStatus RecordSetKeys::read(const QString &databaseName, const QString &sql, const QVariantList &values,
                                   std::optional<qint64> returnTo)
{
    m_keyed = true;
    m_columns = m_probedColumns;
    m_kinds.clear();
    for (const QString &column : m_columns)
        m_kinds << HolidayFields::kindOf(column);

    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!m_keyReadsPrepared) {
        m_engine.prepareKeyReads(db);
        m_keyReadsPrepared = true;
    }
    // The engine is given the text alone, so a selection with bound values goes without one and is
    // read by the plain query below.
    if (values.isEmpty())
        m_selection = m_engine.keyedSelection(db, sql);
    if (m_selection && m_selection->windowed) {
        // A server's windows share the set's connection: no snapshot, no connection more.
        if (!m_windows)
            m_windows = m_selection->keyset
                ? std::make_unique<KeyWindows>(m_engine, m_connectionName, true)
                : std::make_unique<KeyWindows>(m_engine, m_connectionName + QStringLiteral("-keys"));
        const DatabaseStatus status = m_windows->open(databaseName, *m_selection, returnTo);
        if (status) {
            m_windowed = true;
            return status;
        }
        // A failed open leaves no windows behind, and forgetting the text makes the next
        // selectsHolidays() ask the database again.
        m_windows.reset();
        m_probedText.clear();
        return status;
    }
    // The engine may give no sorted list; the same selection is then read by the query below,
    // ordered by the database.
    if (m_selection) {
        if (std::optional<std::vector<qint64>> sorted = m_engine.sortedCounters(db, *m_selection)) {
            m_keys = std::move(*sorted);
#ifdef __GLIBC__
            // The sort's rows and keys, tens of megabytes at a million rows, go back to the system.
            malloc_trim(0);
#endif
            return DatabaseStatus::success();
        }
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ran = query.prepare(m_selection
                                 ? m_selection->keys() + QStringLiteral(" ORDER BY ") + m_selection->order()
                                 : QStringLiteral("SELECT Counter FROM (") + sql + QStringLiteral(") AS Selection"));
    if (ran) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        ran = query.exec();
    }
    while (ran && query.next())
        m_keys.push_back(query.value(0).toLongLong());
    // Catches a failed prepare or exec as well as an error in the middle of the rows. The Counters
    // read so far are dropped, so that part of a selection is never shown as the whole.
    if (query.lastError().isValid()) {
        m_keys.clear();
        // The text may have become unusable since it was probed.
        m_probedText.clear();
        return m_engine.statusOf(query.lastError());
    }
    query.finish();
    // Growing by push_back can leave spare room, which a long list would hold for as long as it is
    // shown.
    m_keys.shrink_to_fit();
    return DatabaseStatus::success();
}

// With windows of 100 rows, 2 of them removed and 1 row added by the set, this gives 100 - 2 + 1 =
// 99.
int RecordSetKeys::count() const
{
    if (!m_windowed)
        return int(m_keys.size());
    return m_windows->count() - int(m_removed.size()) + int(m_appended.size());
}

// The row must lie between 0 and count() - 1; nothing here checks it. With 10 rows in the windows
// and m_removed holding 2 and 5, row 4 steps over 2 to 5 and over 5 to 6, so it reads position 6.
// Row 8 is past the 8 rows kept and is the first of m_appended. The walk needs m_removed in
// ascending order, since it stops at the first position beyond its own.
qint64 RecordSetKeys::keyAt(int row) const
{
    if (!m_windowed)
        return m_keys[size_t(row)];
    const int kept = m_windows->count() - int(m_removed.size());
    if (row >= kept)
        return m_appended[size_t(row - kept)];
    // Past every removed position at or before it.
    int position = row;
    for (const int removed : m_removed) {
        if (removed > position)
            break;
        ++position;
    }
    return m_windows->keyAt(position);
}

QVariant RecordSetKeys::valueAt(int row, int column) const
{
    // The Counter is known without the row, so a column of Counters costs no fetch, and a row that
    // is gone can still show it.
    if (m_kinds[column] == HolidayFields::Kind::Key)
        return QVariant(keyAt(row));
    const QVector<QVariant> *values = cachedRow(row);
    return values ? values->value(column) : QVariant();
}

// The cache owns the row returned and may delete it at the next insert, so a caller takes what it
// needs at once and does not keep the pointer.
const QVector<QVariant> *RecordSetKeys::cachedRow(int row) const
{
    const qint64 key = keyAt(row);
    if (const QVector<QVariant> *values = m_cache.object(key))
        return values;
    fetchBlock(row);
    if (const QVector<QVariant> *values = m_cache.object(key))
        return values;
    // Gone since the keys were read (or unreadable): it shows its Counter only.
    auto *gone = new QVector<QVariant>(m_columns.size());
    // Caching a row of nulls keeps every repaint from asking the database again for a row that is
    // not there.
    m_cache.insert(key, gone);
    return m_cache.object(key);
}

void RecordSetKeys::fetchBlock(int row) const
{
    // The block around the row, so that a screen of the grid costs one read.
    const int first = std::max(0, row - row % FetchBlock);
    // For row 130 of 150 the block starts at 130 - 2 = 128 and ends at 150 instead of 192, so at
    // most 22 rows are read.
    const int last = std::min(count(), first + FetchBlock);
    QVector<qint64> wanted;
    for (int i = first; i < last; ++i) {
        if (const qint64 key = keyAt(i); !m_cache.contains(key))
            wanted << key;
    }
    if (wanted.isEmpty())
        return;
    QStringList select;
    for (const QString &column : m_columns)
        select << tableField(column);
    QStringList marks(wanted.size(), QStringLiteral("?"));
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                       + HolidayFields::Table + QStringLiteral(" WHERE Counter IN (") + marks.join(QLatin1Char(','))
                       + QLatin1Char(')')))
        return;
    for (int i = 0; i < wanted.size(); ++i)
        query.bindValue(i, wanted[i]);
    if (!query.exec())
        return;
    // Rows of an IN list come in no promised order, so each is filed under the Counter it carries
    // and not by its place in `wanted`. The column is there because a keyed selection has all six
    // fields.
    const int keyColumn = int(m_columns.indexOf(HolidayFields::Counter));
    while (query.next()) {
        auto *values = new QVector<QVariant>(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            (*values)[i] = m_engine.fromStored(m_kinds[i], query.value(i));
        m_cache.insert(values->at(keyColumn).toLongLong(), values);
    }
    query.finish();
}

// Picks the cheapest search the selection allows: the Counters in memory, a seek through the
// windows, one query for the first match, or a comparison row by row. The last needs no condition
// from the engine, but fetches the rows it passes block by block.
std::optional<int> RecordSetKeys::find(const Criterion &criterion, int column)
{
    int found = -1;
    QVariantList binds;
    const QString condition = column >= 0 && m_selection ? m_engine.criterionCondition(criterion, binds) : QString();
    if (column >= 0 && m_kinds[column] == HolidayFields::Kind::Key && !m_windowed) {
        for (int row = 0; row < count(); ++row) {
            if (criterion.matches(QVariant(m_keys[size_t(row)]))) {
                found = row;
                break;
            }
        }
    } else if (!condition.isEmpty() && m_windowed) {
        // A seek for the first match, and a count of the rows before it; a
        // ranked order finds a Counter by its pass instead.
        const bool byCounter = (m_windows->ranked() || m_selection->keyset)
            && m_kinds[column] == HolidayFields::Kind::Key && criterion.comparison == Criterion::Comparison::Equal;
        const qint64 wanted = criterion.value.toLongLong();
        // A row the set has removed may still stand in the windows' snapshot, so its Counter must
        // be refused here before a position is looked up.
        const bool removed = std::find(m_removedKeys.begin(), m_removedKeys.end(), wanted) != m_removedKeys.end();
        const std::optional<int> position = !byCounter ? m_windows->findFirst(condition, binds, m_removedKeys)
            : removed                                  ? std::nullopt
            : m_selection->keyset                      ? m_windows->placeOf(wanted)
                                                       : m_windows->positionOf(wanted);
        if (position) {
            // The reverse of the walk in keyAt(): with 2 and 5 removed, position 6 has two removed
            // before it and is row 4.
            const auto removedBefore = std::lower_bound(m_removed.begin(), m_removed.end(), *position);
            found = *position - int(removedBefore - m_removed.begin());
        }
        // The windows do not show the rows the set added, so these are compared one by one, after
        // the others because they are shown last.
        const int kept = m_windows->count() - int(m_removed.size());
        for (int row = kept; found < 0 && row < count(); ++row) {
            if (criterion.matches(valueAt(row, column)))
                found = row;
        }
    } else if (!condition.isEmpty()) {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        if (query.prepare(m_selection->keys(condition) + QStringLiteral(" ORDER BY ") + m_selection->order()
                          + QStringLiteral(" LIMIT 1"))) {
            for (const QVariant &value : binds)
                query.addBindValue(value);
            // The table may have gained a matching row since the Counters were read. It is then
            // not in m_keys, and the search goes on through the rows shown.
            if (query.exec() && query.next()) {
                const auto at = std::find(m_keys.begin(), m_keys.end(), query.value(0).toLongLong());
                if (at != m_keys.end())
                    found = int(at - m_keys.begin());
            }
            query.finish();
        }
        // Rows added since the read are at the end.
        for (int row = 0; found < 0 && row < count(); ++row) {
            if (criterion.matches(valueAt(row, column)))
                found = row;
        }
    } else if (column >= 0) {
        for (int row = 0; row < count(); ++row) {
            if (criterion.matches(valueAt(row, column))) {
                found = row;
                break;
            }
        }
    }
    return found >= 0 ? std::optional<int>(found) : std::nullopt;
}

// The new row also stands in the table that keyset windows read, so they are told to leave it out;
// it is shown once, at the end.
void RecordSetKeys::added(qint64 key, const QVector<QVariant> &row)
{
    if (m_windowed) {
        m_appended.push_back(key);
        if (m_selection->keyset)
            m_windows->leaveOut(key);
    } else {
        m_keys.push_back(key);
    }
    m_cache.insert(key, new QVector<QVariant>(row));
}

void RecordSetKeys::updated(int row, qint64 key, const QVector<QVariant> &values)
{
    // On a server the table has the row in the place of its new values; it is shown where it was.
    if (m_windowed && m_selection->keyset && row < m_windows->count())
        m_windows->keep(row, key);
    m_cache.insert(key, new QVector<QVariant>(values));
}

// `row` is the place the row had while it was still shown, and `key` its Counter. No statement
// runs here: the deletion itself is done before.
void RecordSetKeys::removed(int row, qint64 key)
{
    if (m_windowed) {
        const int kept = m_windows->count() - int(m_removed.size());
        if (row >= kept) {
            m_appended.erase(m_appended.begin() + (row - kept));
        } else {
            int position = row;
            // The same walk as in keyAt(), since m_removed holds positions in the snapshot and not
            // rows as shown. With 2 and 5 removed, removing row 4 adds position 6; removing row 4
            // once more then adds 7.
            for (const int removed : m_removed) {
                if (removed > position)
                    break;
                ++position;
            }
            // A server's windows read the table as it is now, without the row.
            if (m_selection->keyset)
                m_windows->removed(position);
            else
                m_removed.insert(std::upper_bound(m_removed.begin(), m_removed.end(), position), position);
            // find() needs the Counters too, to pass over these rows when it searches the windows.
            m_removedKeys.push_back(key);
        }
    } else {
        m_keys.erase(m_keys.begin() + row);
    }
    m_cache.remove(key);
}
