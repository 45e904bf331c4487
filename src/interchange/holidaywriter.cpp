/*
 * Moves lists of holidays into and out of the database over a connection private to each writer.
 * The first call that needs the connection opens it, and it is closed with the writer. Storing and
 * its dry run share one path: the keys of the stored holidays are collected, then PlanImport sorts
 * the given ones into new and already there. Only the storing call goes on to write, in one
 * transaction.
 */
#include "interchange/holidaywriter.h"

#include "holidaydata/databaseengine.h"
#include "interchange/holidayimport.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Qt keeps connections in one table for the process, and adding a name again replaces the earlier
// connection. The atomic counter gives each writer its own name, also when writers are made on
// several threads.
QString uniqueConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("orvan-interchange-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

HolidayWriter::HolidayWriter(const QString &databaseFile)
    : HolidayWriter(databaseFile, HolidayEngine())
{}

// The engine is kept by reference and must outlive the writer.
HolidayWriter::HolidayWriter(const QString &databaseFile, const DatabaseEngine &engine)
    : m_engine(engine)
    , m_file(databaseFile)
    , m_connection(uniqueConnectionName())
{}

HolidayWriter::~HolidayWriter()
{
    // A writer that was never used has no connection to remove.
    if (!QSqlDatabase::contains(m_connection))
        return;
    // false asks for the connection without opening it. No named handle is kept, since
    // removeDatabase warns about a connection still in use.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

DatabaseStatus HolidayWriter::ensureOpen()
{
    if (m_open)
        return DatabaseStatus::success();
    // After a failed open the connection is already registered, so a second try takes it up again
    // in place of adding the name twice.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(m_engine.driverName(), m_connection);
    const DatabaseStatus status = m_engine.open(db, m_file);
    m_open = status.ok();
    return status;
}

DatabaseStatus HolidayWriter::presentKeys(QSet<QString> &keys)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Description, Date, Recurring FROM Holidays")))
        return m_engine.statusOf(query.lastError());
    while (query.next()) {
        const QVariant date = m_engine.fromStored(HolidayFields::Kind::Date, query.value(1));
        // The key is made without DayOff, and a row without a date gets an empty optional.
        keys.insert(DuplicateKey(query.value(0).toString(),
                                 date.isNull() ? std::nullopt : std::optional<QDate>(date.toDate()),
                                 m_engine.fromStored(HolidayFields::Kind::Flag, query.value(2)).toBool()));
    }
    // next() gives false after the last row and on an error alike; a list of keys cut short would
    // let holidays be stored twice.
    if (query.lastError().isValid())
        return m_engine.statusOf(query.lastError());
    query.finish();
    return DatabaseStatus::success();
}

// Reads outside a write transaction, so the counts hold for this moment; add() works them out
// anew.
DatabaseStatus HolidayWriter::plan(const std::vector<Holiday> &holidays, Counts &counts)
{
    counts = {};
    if (DatabaseStatus status = ensureOpen(); !status)
        return status;
    QSet<QString> keys;
    if (DatabaseStatus status = presentKeys(keys); !status)
        return status;
    const ImportPlan plan = PlanImport(keys, holidays);
    counts.added = int(plan.toAdd.size());
    counts.alreadyThere = plan.alreadyThere;
    return DatabaseStatus::success();
}

DatabaseStatus HolidayWriter::add(const std::vector<Holiday> &holidays, Counts &counts)
{
    counts = {};
    if (DatabaseStatus status = ensureOpen(); !status)
        return status;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery control(db);
    // The keys are read inside the write transaction, so that nothing another
    // program adds in between is added twice.
    if (!control.exec(m_engine.beginWrite()))
        return m_engine.statusOf(control.lastError());
    // The failed status is made before ROLLBACK runs, so it tells of the first failure; the
    // outcome of ROLLBACK itself is not looked at.
    const auto rollBack = [&control](const DatabaseStatus &failed) {
        control.exec(QStringLiteral("ROLLBACK"));
        return failed;
    };
    QSet<QString> keys;
    if (DatabaseStatus status = presentKeys(keys); !status)
        return rollBack(status);
    const ImportPlan plan = PlanImport(keys, holidays);
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                                       "VALUES (?, ?, ?, ?, ?)")))
        return rollBack(m_engine.statusOf(insert.lastError()));
    using HolidayFields::Kind;
    for (const Holiday &holiday : plan.toAdd) {
        const QVariant date = holiday.Date ? QVariant(*holiday.Date) : QVariant();
        const QVariant monthDay = holiday.Date ? QVariant(MonthDayOf(*holiday.Date)) : QVariant();
        insert.bindValue(0, m_engine.toStored(Kind::Text, holiday.Description));
        insert.bindValue(1, m_engine.toStored(Kind::Date, date));
        insert.bindValue(2, m_engine.toStored(Kind::Flag, holiday.DayOff));
        insert.bindValue(3, m_engine.toStored(Kind::Flag, holiday.Recurring));
        insert.bindValue(4, m_engine.toStored(Kind::Date, monthDay));
        if (!insert.exec())
            return rollBack(m_engine.statusOf(insert.lastError()));
    }
    if (!control.exec(QStringLiteral("COMMIT")))
        return rollBack(m_engine.statusOf(control.lastError()));
    // Set after COMMIT, so a failed call leaves both counts at zero.
    counts.added = int(plan.toAdd.size());
    counts.alreadyThere = plan.alreadyThere;
    return DatabaseStatus::success();
}

DatabaseStatus HolidayWriter::readAll(std::vector<Holiday> &holidays)
{
    holidays.clear();
    if (DatabaseStatus status = ensureOpen(); !status)
        return status;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Counter, Description, Date, DayOff, Recurring, MonthDay FROM Holidays "
                                   "ORDER BY Counter")))
        return m_engine.statusOf(query.lastError());
    using HolidayFields::Kind;
    while (query.next()) {
        Holiday holiday;
        holiday.Counter = query.value(0).toLongLong();
        holiday.Description = query.value(1).toString();
        if (const QVariant date = m_engine.fromStored(Kind::Date, query.value(2)); !date.isNull())
            holiday.Date = date.toDate();
        holiday.DayOff = m_engine.fromStored(Kind::Flag, query.value(3)).toBool();
        holiday.Recurring = m_engine.fromStored(Kind::Flag, query.value(4)).toBool();
        if (const QVariant monthDay = m_engine.fromStored(Kind::Date, query.value(5)); !monthDay.isNull())
            holiday.MonthDay = monthDay.toDate();
        holidays.push_back(std::move(holiday));
    }
    // Rows read before an error stay in the list, so it is complete only on success.
    if (query.lastError().isValid())
        return m_engine.statusOf(query.lastError());
    return DatabaseStatus::success();
}
