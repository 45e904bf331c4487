// The record set's connection to the file, its plain reads, its current row and its fields.

#include "holidaydata/recordset/recordset.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/recordset/keptconnection.h"
#include "holidaydata/recordset/recordsetchanges.h"
#include "holidaydata/recordset/recordsetfields.h"
#include "holidaydata/recordset/recordsetkeys.h"
#include "holidaydata/recordset/recordsetlistener.h"
#include "platform/files/filesafety.h"
#include "platform/logging/logcategories.h"

#include <QCoreApplication>
#include <QAtomicInt>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

using Code = DatabaseStatus::Code;

using RecordSetFields::tableField;

// A field of the table in the table's spelling (a server may give it in lower
// case), any other column as the query named it.
QString columnName(const QString &name)
{
    // A column that is no field of the table gives an empty name here, so it keeps its own and
    // columnOf can still find it.
    const QString field = tableField(name);
    return field.isEmpty() ? name : field;
}

// Qt keeps connections in one registry for the whole process, where adding a name again replaces
// the connection that had it. The counter gives each set its own name, `orvan-holidays-0`, then
// `orvan-holidays-1`; it is atomic, so sets made in different threads never share one.
QString uniqueConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("orvan-holidays-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

RecordSet::RecordSet(QObject *parent)
    : RecordSet(HolidayEngine(), parent)
{}

// Opens nothing yet. The engine is held by reference and must outlive the set.
RecordSet::RecordSet(const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_connectionName(uniqueConnectionName())
    , m_recordSource(HolidayFields::Table)
    , m_keyed(std::make_unique<RecordSetKeys>(engine, m_connectionName))
    , m_writes(std::make_unique<RecordSetWrites>(engine, m_connectionName))
    , m_changes(std::make_unique<RecordSetChanges>(engine, m_connectionName))
{}

// Closing here, in the body, finds the helpers and the listener (a child object) still alive. A
// pending edit is not stored.
RecordSet::~RecordSet()
{
    closeConnection();
}

void RecordSet::setDatabaseName(const QString &path)
{
    const QString name = m_engine.databaseName(path);
    if (name == m_databaseName)
        return;
    // Before the name changes: closing still compares the file under the old name and releases the
    // connection under it.
    closeConnection();
    m_databaseName = name;
}

// Takes effect at the next refresh; the rows already read stay. A kept statement is not dropped
// here, as readPlain compares its text before using it again.
void RecordSet::setRecordSource(const QString &source, const QVariantList &values)
{
    m_recordSource = source;
    m_values = values;
}

bool RecordSet::isOpen() const
{
    // A server's connection may have been lost since: the next read opens it anew.
    return m_open && QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool RecordSet::fileIsTheOneOpened() const
{
    return m_changes->fileIsTheOneOpened(m_databaseName);
}

// Ends whatever is open and may be called at any time, also when nothing is. The order matters:
// the file is judged first, then the helpers and the prepared statement let go of the connection,
// and only then is it released, since Qt cannot cleanly remove a connection that queries still
// use.
void RecordSet::closeConnection()
{
    if (m_open && QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // Asked before m_changes->closed() below forgets the identity; after that a file would
        // always seem replaced.
        const bool ours = fileIsTheOneOpened();
        // Where the name now leads to another file, both the set's connection and that of the key
        // windows are abandoned, and the settling below is left out.
        for (const QString &name : {m_connectionName, m_connectionName + QStringLiteral("-keys")}) {
            if (!ours && QSqlDatabase::contains(name)) {
                QSqlDatabase connection = QSqlDatabase::database(name, false);
                m_engine.abandon(connection);
            }
        }
        // The key windows' snapshot ends first, so that nothing holds back the settling.
        m_keyed->closeConnection();
        if (ours)
            m_engine.settle(db);
    }
    m_changes->closed();
    // Also for a set that was not open, where the block above did not run.
    m_keyed->closeConnection();
    m_prepared.reset();
    m_preparedText.clear();
    // Read before m_open is reset. A connection that failed to open, or that refresh has marked as
    // lost, has m_open false and is therefore not kept.
    const bool mayKeep = m_keepsConnection && m_open && !m_engine.isFile();
    m_open = false;
    // A kept connection goes on under its old name and belongs to the next set that takes it, so
    // this set must not use that name again.
    if (KeptConnection::release(m_engine, m_databaseName, m_connectionName, mayKeep ? m_listener : nullptr, mayKeep))
        m_connectionName = uniqueConnectionName();
}

DatabaseStatus RecordSet::ensureOpen()
{
    // Both must hold: a connection can be open and still lead to a file that has since been
    // replaced under its name.
    if (isOpen() && fileIsTheOneOpened())
        return DatabaseStatus::success();
    closeConnection();
    const QString kept = m_keepsConnection ? KeptConnection::take(m_engine, m_databaseName) : QString();
    // A kept connection is taken as open without asking the server. The flag lets refresh try
    // again if it turns out to be lost.
    m_reused = !kept.isEmpty();
    m_connectionName = m_reused ? kept : m_connectionName;
    QSqlDatabase db = m_reused ? QSqlDatabase::database(kept, false)
                               : QSqlDatabase::addDatabase(m_engine.driverName(), m_connectionName);
    DatabaseStatus status = m_reused ? DatabaseStatus::success() : m_engine.open(db, m_databaseName);
    if (!status) {
        // The local handle is given up first, as Qt counts it as a use of the connection that is
        // about to be removed.
        db = QSqlDatabase();
        closeConnection();
    } else {
        // Takes the file's identity and data version as they are now; later checks compare with
        // these.
        m_changes->opened(m_databaseName);
        if (m_listener)
            m_listener->listen(m_connectionName);
    }
    // Set last, as closeConnection above resets it.
    m_open = status.ok();
    return status;
}

// Works once per set, and not at all on an engine without a notification channel. A connection
// already open listens at once; otherwise ensureOpen starts the listening.
void RecordSet::followChangesByOthers()
{
    if (m_listener || m_engine.notificationChannel().isEmpty())
        return;
    m_listener = new RecordSetListener(m_engine, this);
    connect(m_listener, &RecordSetListener::changedByOthers, this, &RecordSet::changedByOthers);
    if (isOpen())
        m_listener->listen(m_connectionName);
}

bool RecordSet::listens() const
{
    return m_listener && m_listener->listens() && isOpen();
}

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

// The file's identity is taken anew after the engine has settled, so that the set's own write does
// not look like a replaced file.
void RecordSet::settle()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_engine.settle(db);
    m_changes->settled(m_databaseName);
}

bool RecordSet::changedElsewhere()
{
    return isOpen() && m_changes->changedSinceLastCall(m_databaseName);
}

void RecordSet::releaseRows()
{
    storePending();
    // The swap with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<QVariant>().swap(m_rows.cells);
    m_position = -1;
}

bool RecordSet::tracksChanges() const
{
    return m_engine.isFile() && isOpen() && m_changes->known();
}

DatabaseStatus RecordSet::refresh(std::optional<qint64> returnTo)
{
    // Noted before the read, which may change m_open. A first connection that cannot be made is
    // thus not tried twice.
    const bool wasOpen = m_open;
    refreshOnce(returnTo);
    // A server that ended the connection while it stays up (an administrator, an
    // idle timeout, a restart): made again quietly, and asked once more.
    if ((wasOpen || m_reused) && !m_engine.isFile() && m_status.code == Code::Unreachable) {
        qCDebug(lcDatabase) << "connection lost; opened again:" << m_status.cause;
        m_open = false; // so that it is not kept for the next set
        closeConnection();
        // Tried once more only, whatever comes of it. No edit is written twice: the first attempt
        // has already stored or dropped the pending one.
        refreshOnce(returnTo);
        emit connectionRemade();
    }
    return m_status;
}

DatabaseStatus RecordSet::refreshOnce(std::optional<qint64> returnTo)
{
    // Comes first, as storing an edit needs the row at m_position for its Counter and the values
    // read.
    storePending();
    m_rows.clear();
    m_keyed->clear();
    m_position = -1;
    m_noMatch = false;

    m_status = ensureOpen();
    // A statement run again keeps its columns; anything else reads them anew.
    const bool again = m_status && !m_values.isEmpty() && m_prepared && m_preparedText == m_recordSource;
    // Closing drops the kept statement, so a connection opened anew by ensureOpen reads its
    // columns anew too.
    if (!again) {
        m_columns.clear();
        m_kinds.clear();
        m_columnIndex.clear();
    }
    if (m_status) {
        // Blanks around the name and its case do not matter: ` holidays ` counts as the bare
        // table.
        const bool bareTable = QStringView(m_recordSource).trimmed().compare(HolidayFields::Table, Qt::CaseInsensitive)
            == 0;
        const QString sql = bareTable ? QStringLiteral("SELECT * FROM ") + HolidayFields::Table : m_recordSource;
        // The bare table is read whole, in the table's order, as before any schedule index exists.
        if (!bareTable && m_keyed->selectsHolidays(sql, m_values)) {
            m_status = readKeys(sql, returnTo);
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

// Called once selectsHolidays has accepted the query. m_rows stays empty: the count and the values
// come from m_keyed, while m_columns still turns a field name into the column number that m_keyed
// is asked for.
DatabaseStatus RecordSet::readKeys(const QString &sql, std::optional<qint64> returnTo)
{
    // The plain read's kept statement reads its columns anew after these.
    m_prepared.reset();
    m_preparedText.clear();
    m_columns = m_keyed->probedColumns();
    m_kinds.clear();
    for (const QString &column : m_columns)
        m_kinds << HolidayFields::kindOf(column);
    m_columnIndex.clear();
    m_rows.width = int(m_columns.size());
    return m_keyed->read(m_databaseName, sql, m_values, returnTo);
}

// Without values the text runs once as a fresh statement; with values the prepared one is kept and
// only bound anew while the text is the same. Both end in the same loop, which copies the rows
// into m_rows.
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
        // The rows are copied in one pass, so the driver need not hold them for going back.
        plain.setForwardOnly(true);
        ran = plain.exec(sql);
    } else {
        if (!m_prepared || m_preparedText != sql) {
            m_prepared = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
            m_prepared->setForwardOnly(true);
            // An empty text marks a failed prepare: the statement is then not run, its error is
            // reported below, and the next call prepares again.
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
        m_rows.width = count;
        // Cells lie row after row: with six columns, column 2 of the second row is cell 1 * 6 + 2
        // = 8.
        while (query.next()) {
            for (int i = 0; i < count; ++i)
                m_rows.cells.push_back(m_engine.fromStored(m_kinds[i], query.value(i)));
        }
    }
    // Catches a failed prepare, a failed run and a read that broke off midway; the rows read up to
    // then are dropped, so that a part is not shown as the whole.
    if (query.lastError().isValid()) {
        m_status = m_engine.statusOf(query.lastError());
        m_rows.clear();
        // `query` may refer to this very statement, so it must not be used after this.
        m_prepared.reset();
        m_preparedText.clear();
    } else {
        // Ends the read, so that the connection's next read sees the latest data.
        query.finish();
    }
}

int RecordSet::recordCount() const
{
    return m_keyed->active() ? m_keyed->count() : int(m_rows.size());
}

// With three rows, positions 0 to 2 are rows, -1 is before the first and 3 past the last. An empty
// set is at both ends at once.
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

void RecordSet::setPosition(int position)
{
    // Stored before the limits are applied, as a pending new row raises the count: with three rows
    // and an add pending, moveNext from row 2 lands on the new row 3 and not past the end.
    storePending();
    position = std::clamp(position, -1, recordCount());
    // No signal when the position stays, even if an edit was stored.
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

// A row out of range is ignored, and a pending edit then stays pending.
void RecordSet::moveTo(int row)
{
    if (row >= 0 && row < recordCount())
        setPosition(row);
}

// Keeps each answer under the spelling asked for, -1 for an unknown name included. Whatever
// changes m_columns must therefore clear m_columnIndex, or old numbers would point at wrong
// columns.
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
    m_columnIndex.insert(name, index);
    return index;
}

// Gives the row as read, without pending values. For a keyed set the call may have to fetch a
// block of rows.
QVariant RecordSet::fieldAt(int row, const QString &name) const
{
    if (row < 0 || row >= recordCount())
        return QVariant();
    const int column = columnOf(name);
    if (column < 0)
        return QVariant();
    if (!m_keyed->active())
        return m_rows.at(size_t(row), column);
    return m_keyed->valueAt(row, column);
}

QVariant RecordSet::field(const QString &name) const
{
    if (m_editMode != EditNone) {
        // Looked up in the table's spelling, under which setField stores. While adding, a field
        // not yet set is null and does not show the current row's value; while editing it falls
        // through to the row as read.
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

// A row being added has no Counter yet, so none is given, although the former row is still
// current.
std::optional<qint64> RecordSet::counter() const
{
    if (m_editMode == EditAdd || !hasCurrentRow())
        return std::nullopt;
    const QVariant value = field(HolidayFields::Counter);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

// A row out of range gives Counter 0 and empty values; a null date leaves the field as Holiday
// sets it up.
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

bool RecordSet::findFirst(const Criterion &criterion)
{
    storePending();
    // Looked up after the pending edit is stored, as that may give the set its columns. An unknown
    // field skips the loop below and ends as no match.
    const int column = columnOf(criterion.field);
    if (m_keyed->active()) {
        const std::optional<int> found = m_keyed->find(criterion, column);
        m_noMatch = !found;
        if (found)
            setPosition(*found);
        return bool(found);
    }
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

// The current row stays where it is, so cancelling the add returns to it.
void RecordSet::addNew()
{
    storePending();
    m_editMode = EditAdd;
    m_pending.clear();
}

void RecordSet::edit()
{
    // A second call during an edit or add changes nothing, so the values set so far are not lost.
    if (!hasCurrentRow() || m_editMode != EditNone)
        return;
    m_editMode = EditInProgress;
    m_pending.clear();
}

void RecordSet::setField(const QString &name, const QVariant &value)
{
    const QString field = tableField(name);
    // The Counter identifies the row for later writes and cannot be set; such a call, an unknown
    // field or one outside an edit is ignored.
    if (m_editMode == EditNone || field.isEmpty() || field == HolidayFields::Counter)
        return;
    m_pending.insert(field, value);
}

void RecordSet::cancelUpdate()
{
    m_editMode = EditNone;
    m_pending.clear();
}

// An edit that fails is dropped: left pending, it would be written to whichever row becomes
// current next.
void RecordSet::storePending()
{
    if (m_editMode == EditNone)
        return;
    // A failure here cannot be answered by the move that caused it; it stays in status().
    if (!update())
        cancelUpdate();
}

DatabaseStatus RecordSet::update(bool writeOver)
{
    if (m_editMode == EditNone)
        return m_status = DatabaseStatus::success();
    m_status = checkWriteTarget();
    if (m_status)
        m_status = m_editMode == EditAdd ? insertPending() : updatePending(writeOver);
    // On failure the edit and its values stay, so that the caller can correct them or call again
    // with `writeOver`.
    if (m_status) {
        settle();
        cancelUpdate();
    }
    return m_status;
}

DatabaseStatus RecordSet::insertPending()
{
    QVector<QVariant> row;
    RecordSetWrites::Columns columns{m_columns, m_kinds};
    const DatabaseStatus status = m_writes->insert(m_pending, columns, row);
    // Before columnOf is asked below: a set that had no columns learns them, and the row's width,
    // from this write.
    adoptColumns(columns);
    if (status) {
        // Shown at the end, as a row added since the query ran.
        if (m_keyed->active()) {
            m_keyed->added(row.value(columnOf(HolidayFields::Counter)).toLongLong(), row);
        } else {
            m_rows.push_back(row);
        }
        emit rowsChanged();
    }
    return status;
}

DatabaseStatus RecordSet::updatePending(bool writeOver)
{
    const QVariant counter = fieldAt(m_position, HolidayFields::Counter);
    if (counter.isNull())
        return DatabaseStatus::failure(Code::Failed,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "the record source has no Counter"));
    // An edit that set no field succeeds without touching the table.
    if (m_pending.isEmpty())
        return DatabaseStatus::success();
    QVector<QVariant> row;
    RecordSetWrites::Columns columns{m_columns, m_kinds};
    // Holds what the set read for just the fields being changed, for comparison with what the
    // table holds now. A change by another user to a different field is thus no conflict.
    QHash<QString, QVariant> read;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        read.insert(it.key(), fieldAt(m_position, it.key()));
    const DatabaseStatus status = m_writes->update(counter.toLongLong(), m_pending, read, writeOver, columns, row);
    adoptColumns(columns);
    if (status) {
        if (m_keyed->active())
            m_keyed->updated(m_position, counter.toLongLong(), row);
        else
            m_rows.assign(size_t(m_position), row);
    }
    return status;
}

DatabaseStatus RecordSet::deleteRow()
{
    // Drops a pending edit of the row to be removed; it also ends an add, during which counter()
    // would give nothing.
    cancelUpdate();
    const std::optional<qint64> key = counter();
    if (!key)
        return m_status = DatabaseStatus::failure(Code::Failed,
                                                  QCoreApplication::translate("DatabaseStatus",
                                                                              "there is no current holiday"));
    m_status = checkWriteTarget();
    if (!m_status)
        return m_status;
    m_status = m_writes->remove(*key);
    if (!m_status)
        return m_status;
    settle();
    if (m_keyed->active()) {
        m_keyed->removed(m_position, *key);
    } else {
        m_rows.erase(size_t(m_position));
    }
    // With three rows, removing row 1 leaves position 1, now the former row 2; removing row 2
    // moves to 1; removing the only row gives -1.
    if (m_position >= recordCount())
        m_position = recordCount() - 1;
    emit rowsChanged();
    // Sent even where the number is the same, as it now stands for another row.
    emit currentRowChanged();
    return m_status;
}

void RecordSet::adoptColumns(const RecordSetWrites::Columns &columns)
{
    if (!m_columns.isEmpty() || columns.names.isEmpty())
        return;
    m_columns = columns.names;
    m_kinds = columns.kinds;
    m_columnIndex.clear();
    // Needed before the first row is added: with width 0 the rows would count as none.
    m_rows.width = int(m_columns.size());
}
