/*
 * Reads the rows of a source text over a connection of its own and keeps a current position among
 * them. A refresh opens the database if needed, then reads either whole rows into m_rows or, when
 * the source yields exactly the table's fields, just their Counters. In that keyed form the values
 * are fetched in blocks into m_cache when a field is asked for. The Counters lie in m_keys or, for
 * a windowed selection, behind m_windows, with m_removed and m_appended laid over it. Setting
 * another database or source reads nothing by itself; the new rows come with the next refresh.
 */
#include "holidaydata/recordset.h"

#include "holidaydata/databaseengine.h"
#include "holidaydata/recordsetfields.h"
#include "holidaydata/keywindows.h"

#include <QCoreApplication>
#include <QAtomicInt>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using Code = DatabaseStatus::Code;

using RecordSetFields::AllFields;
using RecordSetFields::tableField;

// A field of the table in the table's spelling (a server may give it in lower
// case), any other column as the query named it.
QString columnName(const QString &name)
{
    const QString field = tableField(name);
    return field.isEmpty() ? name : field;
}

// Qt keeps connections by name for the whole process, so each record set needs a name no other one
// has. The atomic counter keeps the names distinct even when record sets are made on several
// threads.
QString uniqueConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("orvan-holidays-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

RecordSet::RecordSet(QObject *parent)
    : RecordSet(HolidayEngine(), parent)
{}

RecordSet::RecordSet(const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_connectionName(uniqueConnectionName())
    , m_recordSource(HolidayFields::Table)
{}

RecordSet::~RecordSet()
{
    closeConnection();
}

void RecordSet::setDatabaseName(const QString &path)
{
    // The engine's form of the path is what gets compared and stored, so two spellings it maps to
    // one name leave the open connection alone.
    const QString name = m_engine.databaseName(path);
    if (name == m_databaseName)
        return;
    closeConnection();
    m_databaseName = name;
}

void RecordSet::setRecordSource(const QString &source, const QVariantList &values)
{
    // The values are bound by position: the first goes to the first placeholder of the source.
    // With any values present, refresh keeps the prepared statement for the next run of the same
    // text.
    m_recordSource = source;
    m_values = values;
}

bool RecordSet::isOpen() const
{
    // A server's connection may have been lost since: the next read opens it anew.
    return m_open && QSqlDatabase::database(m_connectionName, false).isOpen();
}

// Compares the identity noted at opening with that of whatever the path leads to now. A file that
// had no identity when opened counts as another one. Engines without a file have nothing to
// compare and always pass.
bool RecordSet::fileIsTheOneOpened() const
{
    if (!m_engine.isFile())
        return true;
    return m_identity && FileSafety::identityOf(m_databaseName) == m_identity;
}

// Ends the connection and forgets everything tied to it, so that the next ensureOpen starts anew.
// The rows and keys already read stay until refresh clears them. It may be called with nothing
// open, and ensureOpen uses it that way after a failed opening.
void RecordSet::closeConnection()
{
    if (m_open && QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // Asked once, before anything is closed: if the path now leads to another file, both this
        // connection and the key windows' one are abandoned, and settle is left out because it
        // belongs to the file that was opened.
        const bool ours = fileIsTheOneOpened();
        for (const QString &name : {m_connectionName, m_connectionName + QStringLiteral("-keys")}) {
            if (!ours && QSqlDatabase::contains(name)) {
                QSqlDatabase connection = QSqlDatabase::database(name, false);
                m_engine.abandon(connection);
            }
        }
        // The key windows' snapshot ends first, so that nothing holds back the settling.
        m_windows.reset();
        if (ours)
            m_engine.settle(db);
    }
    m_identity.reset();
    m_dataVersion.reset();
    m_windows.reset();
    m_windowed = false;
    m_prepared.reset();
    m_preparedText.clear();
    // With the probed text gone, the next refresh probes its source again on the new connection
    // instead of relying on what the old database answered.
    m_probedText.clear();
    m_keyReadsPrepared = false;
    m_open = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The handle lives in a scope of its own because Qt wants no QSqlDatabase copy left when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Leaves a good connection untouched, so it can be called before each read. A lost connection or a
// replaced file leads to a full close and a new opening, which also drops the prepared statement
// and the probe's result.
DatabaseStatus RecordSet::ensureOpen()
{
    if (isOpen() && fileIsTheOneOpened())
        return DatabaseStatus::success();
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(m_engine.driverName(), m_connectionName);
    DatabaseStatus status = m_engine.open(db, m_databaseName);
    if (!status) {
        // Lets go of the local handle first, since closeConnection removes the connection by name.
        db = QSqlDatabase();
        closeConnection();
    } else {
        // These two are the baseline for later checks: fileIsTheOneOpened compares with the
        // identity, changedElsewhere with the data version.
        m_identity = FileSafety::identityOf(m_databaseName);
        m_dataVersion = m_engine.dataVersion(db);
    }
    m_open = status.ok();
    return status;
}

// Unlike ensureOpen, this refuses to go on silently with a replaced file: it closes the connection
// and returns a failure. As the connection is then closed, a second call opens whatever the path
// leads to now.
DatabaseStatus RecordSet::checkWriteTarget()
{
    if (isOpen() && !fileIsTheOneOpened()) {
        const bool gone = !FileSafety::identityOf(m_databaseName);
        // The rows shown came from the other file: the window reads the new one before anything is written to it.
        closeConnection();
        return DatabaseStatus::failure(
            Code::Failed,
            gone ? QCoreApplication::translate("DatabaseStatus", "another program has removed it since it was read")
                 : QCoreApplication::translate("DatabaseStatus", "another program has replaced it since it was read"));
    }
    return ensureOpen();
}

void RecordSet::settle()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_engine.settle(db);
    // The identity is noted afresh after the engine's work, because later checks compare the file
    // with this value and would otherwise take a difference made here for a replacement.
    m_identity = FileSafety::identityOf(m_databaseName);
}

// A new data version is reported once, since it becomes the value the next call compares with. A
// replaced file is reported on each call until the connection is reopened. Without an open
// connection the answer is false.
bool RecordSet::changedElsewhere()
{
    if (!isOpen())
        return false;
    if (!fileIsTheOneOpened())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const std::optional<qint64> version = m_engine.dataVersion(db);
    const bool changed = version != m_dataVersion;
    m_dataVersion = version;
    return changed;
}

// Drops all that was read, opens the database and chooses between the plain and the keyed read.
// Even on failure the position is set and both signals go out, so listeners see the emptied state
// and can ask for the status.
DatabaseStatus RecordSet::refresh()
{
    storePending();
    m_rows.clear();
    m_keys.clear();
    m_cache.clear();
    m_keyed = false;
    m_windowed = false;
    m_selection.reset();
    m_removed.clear();
    m_removedKeys.clear();
    m_appended.clear();
    m_position = -1;
    m_noMatch = false;

    // This comes before the test for a repeated statement: if it had to reopen, m_prepared is gone
    // and the columns are read anew.
    m_status = ensureOpen();
    // A statement run again keeps its columns; anything else reads them anew.
    const bool again = m_status && !m_values.isEmpty() && m_prepared && m_preparedText == m_recordSource;
    if (!again) {
        m_columns.clear();
        m_kinds.clear();
        m_columnIndex.clear();
    }
    if (m_status) {
        // Only the table's bare name, in any letter case and with blanks around it, counts here; a
        // full SELECT over the same table is probed and may be read by keys.
        const bool bareTable = QStringView(m_recordSource).trimmed().compare(HolidayFields::Table, Qt::CaseInsensitive)
            == 0;
        const QString sql = bareTable ? QStringLiteral("SELECT * FROM ") + HolidayFields::Table : m_recordSource;
        // The bare table is read whole, in the table's order, as before any schedule index exists.
        if (!bareTable && sql != m_probedText)
            probeSource(sql);
        if (!bareTable && m_probedKeyed) {
            m_status = readKeys(sql);
            m_position = recordCount() == 0 ? -1 : 0;
            emit rowsChanged();
            emit currentRowChanged();
            return m_status;
        }
        readPlain(sql, again);
    }
    m_position = m_rows.empty() ? -1 : 0;
    emit rowsChanged();
    emit currentRowChanged();
    return m_status;
}

// Without values the text runs once in a local query; with values the statement is kept and only
// bound again while its text stays the same. A failed prepare leaves m_preparedText empty, so
// nothing is run and the error is picked up below.
void RecordSet::readPlain(const QString &sql, bool again)
{
    QSqlQuery plain;
    bool ran = false;
    if (m_values.isEmpty()) {
        // The columns read below are this text's: a prepared statement run
        // again later must read its own anew.
        m_prepared.reset();
        m_preparedText.clear();
        plain = QSqlQuery(QSqlDatabase::database(m_connectionName, false));
        plain.setForwardOnly(true);
        ran = plain.exec(sql);
    } else {
        if (!m_prepared || m_preparedText != sql) {
            m_prepared = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
            m_prepared->setForwardOnly(true);
            m_preparedText = m_prepared->prepare(sql) ? sql : QString();
        }
        if (!m_preparedText.isEmpty()) {
            for (int i = 0; i < m_values.size(); ++i)
                m_prepared->bindValue(i, m_values[i]);
            ran = m_prepared->exec();
        }
    }
    QSqlQuery &query = m_values.isEmpty() ? plain : *m_prepared;
    if (ran) {
        if (!again || m_columns.isEmpty()) {
            m_columns.clear();
            m_kinds.clear();
            m_columnIndex.clear();
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) {
                m_columns << columnName(record.fieldName(i));
                m_kinds << HolidayFields::kindOf(record.fieldName(i));
            }
        }
        const int count = int(m_columns.size());
        // The cells lie in one flat list, row after row, and the width tells where each row
        // starts: with 6 columns, row 2 begins at cell 12.
        m_rows.width = count;
        while (query.next()) {
            for (int i = 0; i < count; ++i)
                m_rows.cells.push_back(m_engine.fromStored(m_kinds[i], query.value(i)));
        }
    }
    // Reading stops both at the end and at an error, so the error is checked after the loop too; a
    // read broken off halfway keeps none of its rows.
    if (query.lastError().isValid()) {
        // The status must be taken before m_prepared is reset, because query may refer to that
        // very statement.
        m_status = m_engine.statusOf(query.lastError());
        m_rows.clear();
        m_prepared.reset();
        m_preparedText.clear();
    } else {
        // Ends the read, so that the connection's next read sees the latest data.
        query.finish();
    }
}

bool RecordSet::eof() const
{
    return recordCount() == 0 || m_position >= recordCount();
}

bool RecordSet::bof() const
{
    return recordCount() == 0 || m_position < 0;
}

bool RecordSet::hasCurrentRow() const
{
    return m_position >= 0 && m_position < recordCount();
}

// Allows one place before the first row and one after the last: with 5 rows, 9 becomes 5, where
// eof is true, and -7 becomes -1, where bof is true. The row count is read after storePending, so
// the clamp uses the count that holds then. The signal is sent only when the position changes.
void RecordSet::setPosition(int position)
{
    storePending();
    position = std::clamp(position, -1, recordCount());
    if (position == m_position)
        return;
    m_position = position;
    emit currentRowChanged();
}

void RecordSet::moveFirst()
{
    setPosition(recordCount() == 0 ? -1 : 0);
}

void RecordSet::moveNext()
{
    if (recordCount() > 0)
        setPosition(m_position + 1);
}

void RecordSet::movePrevious()
{
    if (recordCount() > 0)
        setPosition(m_position - 1);
}

void RecordSet::moveLast()
{
    setPosition(recordCount() - 1);
}

// A row out of range is ignored here, while setPosition would clamp it to an end.
void RecordSet::moveTo(int row)
{
    if (row >= 0 && row < recordCount())
        setPosition(row);
}

int RecordSet::columnOf(const QString &name) const
{
    const auto found = m_columnIndex.constFind(name);
    if (found != m_columnIndex.constEnd())
        return *found;
    int index = -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    // Misses are remembered as -1 as well. The index is kept per spelling asked for, so it must be
    // cleared whenever m_columns changes.
    m_columnIndex.insert(name, index);
    return index;
}

QVariant RecordSet::fieldAt(int row, const QString &name) const
{
    if (row < 0 || row >= recordCount())
        return QVariant();
    const int column = columnOf(name);
    if (column < 0)
        return QVariant();
    if (!m_keyed)
        return m_rows.at(size_t(row), column);
    // The Counter is already known from the keys, so asking for it costs no read of the row.
    if (m_kinds[column] == HolidayFields::Kind::Key)
        return QVariant(keyAt(row));
    const QVector<QVariant> *values = cachedRow(row);
    return values ? values->value(column) : QVariant();
}

// Runs the engine's columns query for the source to see which columns it yields. The source is
// keyed only if each is a field of the table, none comes twice and none is missing; a source with
// only Counter and Description is read plainly.
void RecordSet::probeSource(const QString &sql)
{
    // Noted before the probe runs, so a text that fails here is not probed at each refresh; the
    // plain read then runs it and reports its error.
    m_probedText = sql;
    m_probedKeyed = false;
    m_probedColumns.clear();
    QSqlQuery probe(QSqlDatabase::database(m_connectionName, false));
    probe.setForwardOnly(true);
    if (!probe.prepare(m_engine.columnsOf(sql)))
        return;
    for (int i = 0; i < m_values.size(); ++i)
        probe.bindValue(i, m_values[i]);
    if (!probe.exec())
        return;
    const QSqlRecord record = probe.record();
    probe.finish();
    QStringList seen;
    for (int i = 0; i < record.count(); ++i) {
        const QString field = tableField(record.fieldName(i));
        if (field.isEmpty() || seen.contains(field))
            return;
        seen << field;
        m_probedColumns << field;
    }
    m_probedKeyed = seen.size() == int(std::size(AllFields));
}

// Fills the key list by the first way that applies: windows over the selection, the engine's own
// sort, or a query for the Counters. A source with bound values gets no selection and is wrapped
// as a subquery. On failure the key list stays empty and the probe is forgotten.
DatabaseStatus RecordSet::readKeys(const QString &sql)
{
    m_keyed = true;
    // The plain read's kept statement reads its columns anew after these.
    m_prepared.reset();
    m_preparedText.clear();
    m_columns = m_probedColumns;
    m_kinds.clear();
    for (const QString &column : m_columns)
        m_kinds << HolidayFields::kindOf(column);
    m_columnIndex.clear();
    m_rows.width = int(m_columns.size());

    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!m_keyReadsPrepared) {
        m_engine.prepareKeyReads(db);
        m_keyReadsPrepared = true;
    }
    if (m_values.isEmpty())
        m_selection = m_engine.keyedSelection(db, sql);
    if (m_selection && m_selection->windowed) {
        if (!m_windows)
            m_windows = std::make_unique<KeyWindows>(m_engine, m_connectionName + QStringLiteral("-keys"));
        const DatabaseStatus status = m_windows->open(m_databaseName, *m_selection);
        if (status) {
            m_windowed = true;
            return status;
        }
        m_windows.reset();
        m_probedText.clear();
        return status;
    }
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
        for (int i = 0; i < m_values.size(); ++i)
            query.bindValue(i, m_values[i]);
        ran = query.exec();
    }
    while (ran && query.next())
        m_keys.push_back(query.value(0).toLongLong());
    if (query.lastError().isValid()) {
        m_keys.clear();
        // The text may have become unusable since it was probed.
        m_probedText.clear();
        return m_engine.statusOf(query.lastError());
    }
    query.finish();
    m_keys.shrink_to_fit();
    return DatabaseStatus::success();
}

int RecordSet::keyCount() const
{
    if (!m_windowed)
        return int(m_keys.size());
    return m_windows->count() - int(m_removed.size()) + int(m_appended.size());
}

// A windowed list shows the window's rows without the removed ones, then the appended ones. The
// loop needs m_removed in ascending order: with positions 1 and 4 removed, row 3 moves to 4 past
// the first and to 5 past the second, so it reads window position 5.
qint64 RecordSet::keyAt(int row) const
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

// The vector belongs to m_cache, so the pointer should be used before anything else is inserted or
// the cache is cleared.
const QVector<QVariant> *RecordSet::cachedRow(int row) const
{
    const qint64 key = keyAt(row);
    if (const QVector<QVariant> *values = m_cache.object(key))
        return values;
    fetchBlock(row);
    if (const QVector<QVariant> *values = m_cache.object(key))
        return values;
    // Gone since the keys were read (or unreadable): it shows its Counter only.
    auto *gone = new QVector<QVariant>(m_columns.size());
    m_cache.insert(key, gone);
    return m_cache.object(key);
}

void RecordSet::fetchBlock(int row) const
{
    // The block around the row, so that a screen of the grid costs one read.
    const int first = std::max(0, row - row % FetchBlock);
    const int last = std::min(recordCount(), first + FetchBlock);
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
    // The server may return the rows in any order and leave out some, so each is stored under its
    // own Counter and not by its place in the list asked for.
    const int keyColumn = columnOf(HolidayFields::Counter);
    while (query.next()) {
        auto *values = new QVector<QVariant>(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            (*values)[i] = m_engine.fromStored(m_kinds[i], query.value(i));
        m_cache.insert(values->at(keyColumn).toLongLong(), values);
    }
    query.finish();
}

// During an edit the pending value comes first. A new row has no stored values, so its other
// fields are null; when editing an existing row they fall back to what was read.
QVariant RecordSet::field(const QString &name) const
{
    if (m_editMode != EditNone) {
        const auto pending = m_pending.constFind(tableField(name));
        if (pending != m_pending.constEnd())
            return *pending;
        if (m_editMode == EditAdd)
            return QVariant();
    }
    return fieldAt(m_position, name);
}

std::optional<QDate> RecordSet::dateField(const QString &name) const
{
    const QVariant value = field(name);
    if (value.isNull())
        return std::nullopt;
    const QDate date = value.toDate();
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A row being added has no Counter yet, even though the position may still point at another row.
std::optional<qint64> RecordSet::counter() const
{
    if (m_editMode == EditAdd || !hasCurrentRow())
        return std::nullopt;
    const QVariant value = field(HolidayFields::Counter);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

Holiday RecordSet::holidayAt(int row) const
{
    Holiday h;
    h.Counter = fieldAt(row, HolidayFields::Counter).toLongLong();
    h.Description = fieldAt(row, HolidayFields::Description).toString();
    if (const QVariant d = fieldAt(row, HolidayFields::Date); !d.isNull())
        h.Date = d.toDate();
    h.DayOff = fieldAt(row, HolidayFields::DayOff).toBool();
    h.Recurring = fieldAt(row, HolidayFields::Recurring).toBool();
    if (const QVariant m = fieldAt(row, HolidayFields::MonthDay); !m.isNull())
        h.MonthDay = m.toDate();
    return h;
}

Holiday RecordSet::holiday() const
{
    return holidayAt(m_position);
}

// Starts at the first row whatever the current position. Without a match, or with an unknown
// field, the position stays and m_noMatch is set.
bool RecordSet::findFirst(const Criterion &criterion)
{
    storePending();
    const int column = columnOf(criterion.field);
    if (m_keyed)
        return findInKeys(criterion, column);
    for (int row = 0; column >= 0 && row < int(m_rows.size()); ++row) {
        if (criterion.matches(m_rows.at(size_t(row), column))) {
            m_noMatch = false;
            setPosition(row);
            return true;
        }
    }
    m_noMatch = true;
    return false;
}

bool RecordSet::findInKeys(const Criterion &criterion, int column)
{
    int found = -1;
    QVariantList binds;
    // Stays empty without a selection or when the engine offers no condition for this criterion;
    // the rows are then compared one by one. The values go into binds, apart from the condition's
    // text.
    const QString condition = column >= 0 && m_selection ? m_engine.criterionCondition(criterion, binds) : QString();
    if (column >= 0 && m_kinds[column] == HolidayFields::Kind::Key && !m_windowed) {
        for (int row = 0; row < recordCount(); ++row) {
            if (criterion.matches(QVariant(m_keys[size_t(row)]))) {
                found = row;
                break;
            }
        }
    } else if (!condition.isEmpty() && m_windowed) {
        // A seek for the first match, and a count of the rows before it.
        if (const std::optional<int> position = m_windows->findFirst(condition, binds, m_removedKeys)) {
            // Turns a window position into a row, the reverse of keyAt: with 1 and 4 removed,
            // position 5 has two removed before it and becomes row 3.
            const auto removedBefore = std::lower_bound(m_removed.begin(), m_removed.end(), *position);
            found = *position - int(removedBefore - m_removed.begin());
        }
        const int kept = m_windows->count() - int(m_removed.size());
        // Appended rows are not part of the window, so they are compared here, and only if the
        // window had no match, as they come after it.
        for (int row = kept; found < 0 && row < recordCount(); ++row) {
            if (criterion.matches(fieldAt(row, criterion.field)))
                found = row;
        }
    } else if (!condition.isEmpty()) {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        if (query.prepare(m_selection->keys(condition) + QStringLiteral(" ORDER BY ") + m_selection->order()
                          + QStringLiteral(" LIMIT 1"))) {
            for (const QVariant &value : binds)
                query.addBindValue(value);
            if (query.exec() && query.next()) {
                // The query gives a Counter, while the position needs its place in m_keys; a row
                // stored by others since the read is not there and counts as not found.
                const auto at = std::find(m_keys.begin(), m_keys.end(), query.value(0).toLongLong());
                if (at != m_keys.end())
                    found = int(at - m_keys.begin());
            }
            query.finish();
        }
        // Rows added since the read are at the end.
        for (int row = 0; found < 0 && row < recordCount(); ++row) {
            if (criterion.matches(fieldAt(row, criterion.field)))
                found = row;
        }
    } else if (column >= 0) {
        for (int row = 0; row < recordCount(); ++row) {
            if (criterion.matches(fieldAt(row, criterion.field))) {
                found = row;
                break;
            }
        }
    }
    m_noMatch = found < 0;
    if (found >= 0)
        setPosition(found);
    return found >= 0;
}
