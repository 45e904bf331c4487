// The record set's writes: new rows, edits and deletions, each in a write
// transaction of its own; the rows read so far follow them.

#include "holidaydata/databaseengine.h"

#include <QCoreApplication>
#include "holidaydata/keywindows.h"
#include "holidaydata/recordset.h"
#include "holidaydata/recordsetfields.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

using Code = DatabaseStatus::Code;
using RecordSetFields::AllFields;
using RecordSetFields::tableField;

} // namespace

// An edit still open is written first, before its values are cleared for the new row. If that
// write fails, its values are lost and the error stays in the status.
void RecordSet::addNew()
{
    storePending();
    m_editMode = EditAdd;
    m_pending.clear();
}

// Does nothing while an edit or a new row is open, so that a second call does not throw away the
// values already set.
void RecordSet::edit()
{
    if (!hasCurrentRow() || m_editMode != EditNone)
        return;
    m_editMode = EditInProgress;
    m_pending.clear();
}

// Values wait in m_pending under the table's spelling, so a field named twice in different case
// keeps the later value only. insertPending() and updatePending() put these keys into their
// statements unchecked and rely on this filter. An unknown name, the Counter, or a call with no
// edit open is passed over without an error.
void RecordSet::setField(const QString &name, const QVariant &value)
{
    const QString field = tableField(name);
    if (m_editMode == EditNone || field.isEmpty() || field == HolidayFields::Counter)
        return;
    m_pending.insert(field, value);
}

void RecordSet::cancelUpdate()
{
    m_editMode = EditNone;
    m_pending.clear();
}

// Leaves no edit open either way: update() closes it on success, and the cancel here does so on
// failure.
void RecordSet::storePending()
{
    if (m_editMode == EditNone)
        return;
    // A failure here cannot be answered by the move that caused it; it stays in status().
    if (!update())
        cancelUpdate();
}

QVariant RecordSet::storedValue(const QString &name, const QVariant &value) const
{
    return m_engine.toStored(HolidayFields::kindOf(name), value);
}

// The flag holds for this one call. Left set, it would let every later edit write over other
// users' changes.
DatabaseStatus RecordSet::updateWritingOver()
{
    m_writeOver = true;
    update();
    m_writeOver = false;
    return m_status;
}

// After a failure the mode and the pending values stay, so the caller can try again, for instance
// with updateWritingOver() after ChangedSinceRead, or give up with cancelUpdate(). With no edit
// open it is a success that writes nothing.
DatabaseStatus RecordSet::update()
{
    if (m_editMode == EditNone)
        return m_status = DatabaseStatus::success();
    m_status = checkWriteTarget();
    if (m_status)
        m_status = m_editMode == EditAdd ? insertPending() : updatePending();
    if (m_status) {
        settle();
        cancelUpdate();
    }
    return m_status;
}

namespace {

// Runs `work` between the engine's start of a write transaction and COMMIT,
// rolling back on any failure. Its statement is given to it and outlives the
// ROLLBACK: a server frees a prepared statement only outside a failed transaction.
template<typename Work>
DatabaseStatus writeTransaction(const DatabaseEngine &engine, const QSqlDatabase &db, Work work)
{
    QSqlQuery control(db);
    // A transaction that did not start needs no rollback, so this failure returns at once.
    if (!control.exec(engine.beginWrite()))
        return engine.statusOf(control.lastError());
    QSqlQuery statement(db);
    DatabaseStatus status = work(statement);
    // Until the COMMIT has gone through the write does not count; its error replaces the success
    // of `work` and leads to the ROLLBACK.
    if (status && !control.exec(QStringLiteral("COMMIT")))
        status = engine.statusOf(control.lastError());
    if (!status)
        control.exec(QStringLiteral("ROLLBACK"));
    return status;
}

} // namespace

// Reads the row as the table has it now, in the set's columns. A set that has no columns yet takes
// on the six fields of the table.
DatabaseStatus RecordSet::readRow(qint64 counter, QVector<QVariant> &row)
{
    QStringList columns = m_columns;
    if (columns.isEmpty())
        columns = QStringList(std::begin(AllFields), std::end(AllFields));
    QStringList select;
    for (const QString &column : columns) {
        const QString field = tableField(column);
        // The NULL holds the place of a column the table does not have: a field followed by a
        // computed column is read as that field and NULL, so the indexes still fit m_columns.
        select << (field.isEmpty() ? QStringLiteral("NULL") : field);
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                  + HolidayFields::Table + QStringLiteral(" WHERE Counter = ?"));
    query.addBindValue(counter);
    if (!query.exec() || !query.next())
        return query.lastError().isValid()
            ? m_engine.statusOf(query.lastError())
            : DatabaseStatus::failure(Code::Failed,
                                      QCoreApplication::translate("DatabaseStatus",
                                                                  "the holiday is no longer in the table"));
    // Done only once a row has been read. Names, kinds and the width of m_rows have to change
    // together, since the row is then stored in that width, and the index of the old columns no
    // longer holds.
    if (m_columns.isEmpty()) {
        m_columns = columns;
        for (const QString &column : columns)
            m_kinds << HolidayFields::kindOf(column);
        m_columnIndex.clear();
        m_rows.width = int(columns.size());
    }
    row.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row[i] = m_engine.fromStored(m_kinds[i], query.value(i));
    return DatabaseStatus::success();
}

// Writes the pending values as a new row and then adds it to the rows shown. The fields not set
// are left to the table's defaults, and the row read back shows them. m_position is not moved
// here.
DatabaseStatus RecordSet::insertPending()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QVector<QVariant> row;
    const DatabaseStatus status = writeTransaction(m_engine, db, [&](QSqlQuery &insert) -> DatabaseStatus {
        QStringList names;
        QStringList marks;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
        }
        // Not lastval(), which on a server needs a grant of the key generator itself.
        insert.prepare((names.isEmpty() ? QStringLiteral("INSERT INTO Holidays DEFAULT VALUES")
                                        : QStringLiteral("INSERT INTO Holidays (") + names.join(QStringLiteral(", "))
                                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'))
                       + QStringLiteral(" RETURNING Counter"));
        // Follows the order of `names`, so each value meets the mark of its own field.
        for (const QString &name : names)
            insert.addBindValue(storedValue(name, m_pending.value(name)));
        if (!insert.exec() || !insert.next())
            return m_engine.statusOf(insert.lastError());
        const qint64 counter = insert.value(0).toLongLong();
        // The result of RETURNING is closed before other statements run on this connection.
        insert.finish();
        return readRow(counter, row);
    });
    // The rows shown change only after the COMMIT, so a write rolled back leaves no trace in them.
    if (status) {
        // Shown at the end, as a row added since the query ran.
        if (m_keyed) {
            // In keyed form the list holds only the Counter; the row just read goes into the
            // cache, which saves fetching it again.
            const qint64 key = row.value(columnOf(HolidayFields::Counter)).toLongLong();
            if (m_windowed)
                m_appended.push_back(key);
            else
                m_keys.push_back(key);
            m_cache.insert(key, new QVector<QVariant>(row));
        } else {
            m_rows.push_back(row);
        }
        // Sent last, when the new row can already be read by whoever answers the signal.
        emit rowsChanged();
    }
    return status;
}

// Writes the pending values to the row at m_position, which must still be the row being edited:
// both the Counter and the values read earlier are taken from there.
DatabaseStatus RecordSet::updatePending()
{
    const std::optional<qint64> key = fieldAt(m_position, HolidayFields::Counter).isNull()
        ? std::nullopt
        : std::optional<qint64>(fieldAt(m_position, HolidayFields::Counter).toLongLong());
    if (!key)
        return DatabaseStatus::failure(Code::Failed,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "the record source has no Counter"));
    // Nothing was set, so there is nothing to write, and an UPDATE with an empty SET list would
    // not be valid.
    if (m_pending.isEmpty())
        return DatabaseStatus::success();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QVector<QVariant> row;
    const DatabaseStatus status = writeTransaction(m_engine, db, [&](QSqlQuery &change) -> DatabaseStatus {
        QStringList sets;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            sets << it.key() + QStringLiteral(" = ?");
        // On a server shared by an office, a field is written only while it still
        // holds what was read, unless the user chose to write over another's change.
        const bool guarded = !m_engine.isFile() && !m_writeOver;
        // One condition for each field being written, so changes by others to the remaining fields
        // do not stop the edit. IS NOT DISTINCT FROM lets a field read as NULL match a NULL in the
        // table, which = would not.
        QStringList unchanged;
        if (guarded) {
            // A yes that another program stored as 1 is still the yes that was read.
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
                unchanged << (HolidayFields::kindOf(it.key()) == HolidayFields::Kind::Flag
                                  ? QStringLiteral(" AND (") + it.key() + QStringLiteral("<>0) = ?")
                                  : QStringLiteral(" AND ") + it.key() + QStringLiteral(" IS NOT DISTINCT FROM ?"));
        }
        change.prepare(QStringLiteral("UPDATE Holidays SET ") + sets.join(QStringLiteral(", "))
                       + QStringLiteral(" WHERE Counter = ?") + unchanged.join(QString()));
        // Three groups of binds in the order of their marks: new values, Counter, values read. An
        // edit of one guarded field binds three values.
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            change.addBindValue(storedValue(it.key(), it.value()));
        change.addBindValue(*key);
        if (guarded) {
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
                const QVariant read = fieldAt(m_position, it.key());
                change.addBindValue(HolidayFields::kindOf(it.key()) == HolidayFields::Kind::Flag
                                        ? QVariant(read.toBool())
                                        : storedValue(it.key(), read));
            }
        }
        if (!change.exec())
            return m_engine.statusOf(change.lastError());
        // Either a guarded field no longer holds what was read or the row is gone. Reading it
        // again tells which; without a guard only the Counter was asked for, so the row must be
        // gone. Both are failures, so the transaction is rolled back.
        if (change.numRowsAffected() == 0) {
            QVector<QVariant> theirs;
            if (guarded && readRow(*key, theirs))
                return DatabaseStatus::failure(Code::ChangedSinceRead,
                                               QCoreApplication::translate("DatabaseStatus",
                                                                           "another user has changed the holiday "
                                                                           "since it was read"));
            return DatabaseStatus::failure(Code::RowGone,
                                           QCoreApplication::translate("DatabaseStatus",
                                                                       "the holiday is no longer in the table"));
        }
        return readRow(*key, row);
    });
    // The row keeps its place in the list, even if its new values would sort it elsewhere.
    if (status) {
        if (m_keyed)
            m_cache.insert(*key, new QVector<QVariant>(row));
        else
            m_rows.assign(size_t(m_position), row);
    }
    return status;
}

// Deletes the current row from the table and then from whichever list the set is shown from. The
// lists stay as they are until the transaction has succeeded.
DatabaseStatus RecordSet::deleteRow()
{
    // Unlike addNew(), this drops an open edit without writing it.
    cancelUpdate();
    const std::optional<qint64> key = counter();
    if (!key)
        return m_status = DatabaseStatus::failure(Code::Failed,
                                                  QCoreApplication::translate("DatabaseStatus",
                                                                              "there is no current holiday"));
    m_status = checkWriteTarget();
    if (!m_status)
        return m_status;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_status = writeTransaction(m_engine, db, [&](QSqlQuery &remove) -> DatabaseStatus {
        remove.prepare(QStringLiteral("DELETE FROM Holidays WHERE Counter = ?"));
        remove.addBindValue(*key);
        return remove.exec() ? DatabaseStatus::success() : m_engine.statusOf(remove.lastError());
    });
    if (!m_status)
        return m_status;
    settle();
    // The windows still count the deleted row, so its position is noted and not erased. With 6
    // rows in the windows and 0 and 3 removed, 4 are kept: row 1 steps over 0 to position 2, and
    // row 4 is the first of m_appended.
    if (m_windowed) {
        const int kept = m_windows->count() - int(m_removed.size());
        if (m_position >= kept) {
            m_appended.erase(m_appended.begin() + (m_position - kept));
        } else {
            int position = m_position;
            for (const int removed : m_removed) {
                if (removed > position)
                    break;
                ++position;
            }
            // Inserted in ascending order, which the walk above relies on: 0 and 3 with 2 added
            // become 0, 2, 3.
            m_removed.insert(std::upper_bound(m_removed.begin(), m_removed.end(), position), position);
            m_removedKeys.push_back(*key);
        }
        m_cache.remove(*key);
    } else if (m_keyed) {
        m_keys.erase(m_keys.begin() + m_position);
        m_cache.remove(*key);
    } else {
        m_rows.erase(size_t(m_position));
    }
    // Deleting the last of 5 rows moves the position from 4 to 3, and deleting the only row gives
    // -1. This comes after the list has shrunk and before the signals, so that those who answer
    // them find a position that fits.
    if (m_position >= recordCount())
        m_position = recordCount() - 1;
    emit rowsChanged();
    emit currentRowChanged();
    return m_status;
}
