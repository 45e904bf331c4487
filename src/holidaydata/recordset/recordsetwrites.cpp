/*
 * Inserts, changes or deletes one holiday by its Counter, each through writeTransaction(), which
 * commits on success and rolls back on failure. Values pass through the engine's toStored() on the
 * way in and fromStored() on the way out. insert() and update() end with readRow() inside the same
 * transaction, so the caller gets the row with whatever the table made of it. No list of rows is
 * kept here: the caller brings its own up to date once the status is a success.
 */
#include "holidaydata/recordset/recordsetwrites.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/recordset/recordsetfields.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace {

using Code = DatabaseStatus::Code;
using RecordSetFields::AllFields;
using RecordSetFields::tableField;

// Runs `work` between the engine's start of a write transaction and COMMIT,
// rolling back on any failure. Its statement is given to it and outlives the
// ROLLBACK: a server frees a prepared statement only outside a failed transaction.
template<typename Work>
DatabaseStatus writeTransaction(const DatabaseEngine &engine, const QSqlDatabase &db, Work work)
{
    QSqlQuery control(db);
    // If the transaction does not start, `work` is never called and there is nothing to roll back.
    if (!control.exec(engine.beginWrite()))
        return engine.statusOf(control.lastError());
    QSqlQuery statement(db);
    DatabaseStatus status = work(statement);
    // A COMMIT that fails turns the success of `work` into a failure, so the ROLLBACK below runs
    // for it too.
    if (status && !control.exec(QStringLiteral("COMMIT")))
        status = engine.statusOf(control.lastError());
    // The result of the ROLLBACK is not looked at, so the status keeps the error that led to it.
    if (!status)
        control.exec(QStringLiteral("ROLLBACK"));
    return status;
}

} // namespace

RecordSetWrites::RecordSetWrites(const DatabaseEngine &engine, const QString &connectionName)
    : m_engine(engine)
    , m_connectionName(connectionName)
{}

QVariant RecordSetWrites::storedValue(const QString &name, const QVariant &value) const
{
    return m_engine.toStored(HolidayFields::kindOf(name), value);
}

// Reads one row in the caller's columns, or in all six fields if none are named. With names given,
// `kinds` must hold one entry for each of them.
DatabaseStatus RecordSetWrites::readRow(qint64 counter, Columns &columns, QVector<QVariant> &row)
{
    const bool allFields = columns.names.isEmpty();
    const QStringList names = allFields ? QStringList(std::begin(AllFields), std::end(AllFields)) : columns.names;
    QStringList select;
    for (const QString &column : names) {
        const QString field = tableField(column);
        // A column that is no field of the table is read as NULL, which keeps value i of the
        // result in step with column i.
        select << (field.isEmpty() ? QStringLiteral("NULL") : field);
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                  + HolidayFields::Table + QStringLiteral(" WHERE Counter = ?"));
    query.addBindValue(counter);
    // No row without an error means that the Counter is not in the table, which gets a message of
    // its own.
    if (!query.exec() || !query.next())
        return query.lastError().isValid()
            ? m_engine.statusOf(query.lastError())
            : DatabaseStatus::failure(Code::Failed,
                                      QCoreApplication::translate("DatabaseStatus",
                                                                  "the holiday is no longer in the table"));
    // Filled in only after the row was read, so a failed call leaves the caller's columns empty.
    if (allFields) {
        columns.names = names;
        for (const QString &column : names)
            columns.kinds << HolidayFields::kindOf(column);
    }
    row.resize(columns.names.size());
    for (int i = 0; i < columns.names.size(); ++i)
        row[i] = m_engine.fromStored(columns.kinds[i], query.value(i));
    return DatabaseStatus::success();
}

DatabaseStatus RecordSetWrites::insert(const QHash<QString, QVariant> &pending, Columns &columns,
                                       QVector<QVariant> &row)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const DatabaseStatus status = writeTransaction(m_engine, db, [&](QSqlQuery &insert) -> DatabaseStatus {
        QStringList names;
        QStringList marks;
        // The keys go into the statement's text as they are, so they must be the table's own field
        // names; the values are bound.
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
        }
        // Not lastval(), which on a server needs a grant of the key generator itself.
        insert.prepare((names.isEmpty() ? QStringLiteral("INSERT INTO Holidays DEFAULT VALUES")
                                        : QStringLiteral("INSERT INTO Holidays (") + names.join(QStringLiteral(", "))
                                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'))
                       + QStringLiteral(" RETURNING Counter"));
        // Bound in the order of `names`, the order in which the fields stand in the statement.
        for (const QString &name : names)
            insert.addBindValue(storedValue(name, pending.value(name)));
        if (!insert.exec() || !insert.next())
            return m_engine.statusOf(insert.lastError());
        const qint64 counter = insert.value(0).toLongLong();
        // Ends the statement's result before the row is read back and the transaction committed on
        // the same connection.
        insert.finish();
        return readRow(counter, columns, row);
    });
    return status;
}

// `pending` must name at least one field, since an empty SET list is no valid statement. `read`
// needs the earlier value of each field in `pending` when the write is guarded.
DatabaseStatus RecordSetWrites::update(qint64 key, const QHash<QString, QVariant> &pending,
                                       const QHash<QString, QVariant> &read, bool writeOver, Columns &columns,
                                       QVector<QVariant> &row)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const DatabaseStatus status = writeTransaction(m_engine, db, [&](QSqlQuery &change) -> DatabaseStatus {
        QStringList sets;
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            sets << it.key() + QStringLiteral(" = ?");
        // On a server shared by an office, a field is written only while it still
        // holds what was read, unless the user chose to write over another's change.
        const bool guarded = !m_engine.isFile() && !writeOver;
        // IS NOT DISTINCT FROM counts two NULLs as equal; with a plain = a field that was read
        // empty would never match, and its edit would be refused.
        QStringList unchanged;
        if (guarded) {
            // A yes that another program stored as 1 is still the yes that was read.
            for (auto it = pending.cbegin(); it != pending.cend(); ++it)
                unchanged << (HolidayFields::kindOf(it.key()) == HolidayFields::Kind::Flag
                                  ? QStringLiteral(" AND (") + it.key() + QStringLiteral("<>0) = ?")
                                  : QStringLiteral(" AND ") + it.key() + QStringLiteral(" IS NOT DISTINCT FROM ?"));
        }
        change.prepare(QStringLiteral("UPDATE Holidays SET ") + sets.join(QStringLiteral(", "))
                       + QStringLiteral(" WHERE Counter = ?") + unchanged.join(QString()));
        // The order of the binds has to follow the marks: new values, Counter, then the values
        // read. Two guarded fields make 2 + 1 + 2 = 5 binds. The loops over `pending` agree
        // because the hash does not change between them.
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            change.addBindValue(storedValue(it.key(), it.value()));
        change.addBindValue(key);
        if (guarded) {
            for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
                const QVariant before = read.value(it.key());
                // A flag is compared with the result of <>0, so it is bound as a plain bool and
                // not in its stored form.
                change.addBindValue(HolidayFields::kindOf(it.key()) == HolidayFields::Kind::Flag
                                        ? QVariant(before.toBool())
                                        : storedValue(it.key(), before));
            }
        }
        if (!change.exec())
            return m_engine.statusOf(change.lastError());
        // No row met the conditions. If the write was guarded and the Counter can still be read, a
        // field has changed; otherwise the row is reported gone. The row is read into columns of
        // its own, so the caller's stay as they were.
        if (change.numRowsAffected() == 0) {
            Columns all;
            QVector<QVariant> theirs;
            if (guarded && readRow(key, all, theirs))
                return DatabaseStatus::failure(Code::ChangedSinceRead,
                                               QCoreApplication::translate("DatabaseStatus",
                                                                           "another user has changed the holiday "
                                                                           "since it was read"));
            return DatabaseStatus::failure(Code::RowGone,
                                           QCoreApplication::translate("DatabaseStatus",
                                                                       "the holiday is no longer in the table"));
        }
        return readRow(key, columns, row);
    });
    return status;
}

// Deleting a Counter that is no longer in the table is a success too, as the number of rows
// deleted is not asked for.
DatabaseStatus RecordSetWrites::remove(qint64 key)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    return writeTransaction(m_engine, db, [&](QSqlQuery &remove) -> DatabaseStatus {
        remove.prepare(QStringLiteral("DELETE FROM Holidays WHERE Counter = ?"));
        remove.addBindValue(key);
        return remove.exec() ? DatabaseStatus::success() : m_engine.statusOf(remove.lastError());
    });
}
