// The SQLite file's schema: the table Holidays is checked or made, with the
// indexes, the day table and the description keys' tables kept beside it.

#include "holidaydata/engines/sqlite/sqliteschema.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "platform/logging/logcategories.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace {

using Code = DatabaseStatus::Code;
using SqliteSchema::scalar;

const QString CreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS Holidays ("
                                           "Counter INTEGER PRIMARY KEY AUTOINCREMENT, "
                                           "Description TEXT, "
                                           "Date TEXT, "
                                           "DayOff INTEGER NOT NULL DEFAULT 0, "
                                           "Recurring INTEGER NOT NULL DEFAULT 0, "
                                           "MonthDay TEXT)");

struct IndexDef
{
    QString name;
    QString sql;
};

const IndexDef Indexes[] = {
    {QStringLiteral("HolidaysDate"), QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysDate ON Holidays(Date)")},
    {QStringLiteral("HolidaysMonthDay"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysMonthDay ON Holidays(MonthDay)")},
    // The calendar reads every recurring holiday on each reload; this keeps that
    // read to the recurring rows, in date order, without touching the table.
    {QStringLiteral("HolidaysRecurring"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysRecurring ON Holidays(Date, Recurring) WHERE Recurring<>0")},
};

// The days that have dated holidays, each once, so that a month's marks read
// its 30 days instead of every holiday in it. The triggers use plain SQL only,
// so every writer keeps it; a day whose last holiday went without them (the
// delete of an INSERT OR REPLACE) stays behind, and the query checks each day
// against the table by a seek. Filled once from the table when it is made.
const IndexDef DayObjects[] = {
    {QStringLiteral("HolidayDays"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidayDays (Date TEXT PRIMARY KEY) WITHOUT ROWID")},
    {QStringLiteral("HolidayDaysAdded"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidayDaysAdded AFTER INSERT ON Holidays BEGIN "
                    "INSERT INTO HolidayDays SELECT new.Date WHERE new.Date IS NOT NULL AND NOT EXISTS "
                    "(SELECT 1 FROM HolidayDays WHERE Date = new.Date); END")},
    {QStringLiteral("HolidayDaysChanged"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidayDaysChanged AFTER UPDATE OF Date ON Holidays BEGIN "
                    "DELETE FROM HolidayDays WHERE Date = old.Date AND NOT EXISTS "
                    "(SELECT 1 FROM Holidays WHERE Date = old.Date); "
                    "INSERT INTO HolidayDays SELECT new.Date WHERE new.Date IS NOT NULL AND NOT EXISTS "
                    "(SELECT 1 FROM HolidayDays WHERE Date = new.Date); END")},
    {QStringLiteral("HolidayDaysRemoved"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidayDaysRemoved AFTER DELETE ON Holidays BEGIN "
                    "DELETE FROM HolidayDays WHERE Date = old.Date AND NOT EXISTS "
                    "(SELECT 1 FROM Holidays WHERE Date = old.Date); END")},
};

const QString FillDays = QStringLiteral(
    "INSERT OR IGNORE INTO HolidayDays SELECT DISTINCT Date FROM Holidays WHERE Date IS NOT NULL");

// The schedule reads the Counters of its selection in its order; these hold
// what its common orders and the days-off filter need, so that the read never
// visits the table (text ties are then sorted by the collation). Made by the
// first keyed read, not at every open, so that the calendar never waits for them.
const IndexDef KeyIndexes[] = {
    {QStringLiteral("HolidaysSchedule"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysSchedule ON Holidays(Date, Description, DayOff)")},
    {QStringLiteral("HolidaysScheduleMonthDay"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysScheduleMonthDay ON Holidays(MonthDay, Date, Description)")},
};

// The description order's keys, kept in tables of our own: an index on our
// collation would stop every program without it from writing the table. The
// triggers use plain SQL only, so every writer runs them: they mark a row whose
// key is missing or stale, and the schedule makes the keys of the marked rows
// before it sorts by them. HolidaySortKeyInfo names the collator of the keys.
const IndexDef SortKeyObjects[] = {
    {QStringLiteral("HolidaySortKeys"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidaySortKeys (Holiday INTEGER PRIMARY KEY, SortKey BLOB)")},
    {QStringLiteral("HolidaySortKeysOrder"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaySortKeysOrder ON HolidaySortKeys(SortKey)")},
    {QStringLiteral("HolidaySortPending"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidaySortPending (Holiday INTEGER PRIMARY KEY)")},
    {QStringLiteral("HolidaySortKeyInfo"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidaySortKeyInfo (Collator TEXT)")},
    // No conflict clause: a writer's own (INSERT OR FAIL ...) would override it.
    {QStringLiteral("HolidaySortAdded"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidaySortAdded AFTER INSERT ON Holidays BEGIN "
                    "INSERT INTO HolidaySortPending SELECT new.Counter WHERE NOT EXISTS "
                    "(SELECT 1 FROM HolidaySortPending WHERE Holiday = new.Counter); END")},
    {QStringLiteral("HolidaySortChanged"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidaySortChanged AFTER UPDATE OF Counter, Description ON Holidays "
                    "BEGIN DELETE FROM HolidaySortKeys WHERE Holiday = old.Counter; "
                    "INSERT INTO HolidaySortPending SELECT new.Counter WHERE NOT EXISTS "
                    "(SELECT 1 FROM HolidaySortPending WHERE Holiday = new.Counter); END")},
    {QStringLiteral("HolidaySortRemoved"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidaySortRemoved AFTER DELETE ON Holidays BEGIN "
                    "DELETE FROM HolidaySortKeys WHERE Holiday = old.Counter; "
                    "DELETE FROM HolidaySortPending WHERE Holiday = old.Counter; END")},
};
// Checks an existing database: it must be readable and hold the table with all
// six fields. Reports whether it is an empty database, in which the table may
// be created.
DatabaseStatus checkTable(const SqliteEngine &engine, QSqlDatabase &db, bool *empty)
{
    QVariant objects;
    if (auto status = scalar(engine, db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &objects); !status)
        return status;
    *empty = objects.toInt() == 0;
    if (*empty)
        return DatabaseStatus::success();

    // A view (or anything else) of that name reads, but cannot take the writes and indexes.
    QVariant kind;
    if (auto status = scalar(engine, db,
                             QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'Holidays' COLLATE NOCASE "
                                            "AND type IN ('table', 'view')"),
                             &kind);
        !status)
        return status;
    if (kind.isNull())
        return DatabaseStatus::failure(Code::NoHolidayTable,
                                       QCoreApplication::translate("DatabaseStatus", "it has no table Holidays"));
    if (kind.toString() != QStringLiteral("table"))
        return DatabaseStatus::failure(Code::NoHolidayTable,
                                       QCoreApplication::translate("DatabaseStatus", "its Holidays is not a table"));

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA table_info(Holidays)")))
        return engine.statusOf(query.lastError());
    QStringList columns;
    QStringList keys;
    while (query.next()) {
        columns << query.value(1).toString();
        if (query.value(5).toInt() > 0)
            keys << query.value(1).toString();
    }
    if (columns.isEmpty())
        return DatabaseStatus::failure(Code::NoHolidayTable,
                                       QCoreApplication::translate("DatabaseStatus", "it has no table Holidays"));
    for (const QString &field : {HolidayFields::Counter, HolidayFields::Description, HolidayFields::Date,
                                 HolidayFields::DayOff, HolidayFields::Recurring, HolidayFields::MonthDay}) {
        if (!columns.contains(field, Qt::CaseInsensitive))
            return DatabaseStatus::failure(
                Code::NoHolidayTable,
                QCoreApplication::translate("DatabaseStatus", "its table Holidays has no field %1").arg(field));
    }
    // Rows are found, changed and deleted by Counter: it must be the row's own
    // number, unique and never empty. Any other primary key has an index of its own.
    bool ownKey = keys.size() == 1 && keys.front().compare(HolidayFields::Counter, Qt::CaseInsensitive) == 0;
    if (ownKey && query.exec(QStringLiteral("PRAGMA index_list(Holidays)"))) {
        while (query.next()) {
            if (query.value(3).toString() == QStringLiteral("pk"))
                ownKey = false;
        }
    }
    if (query.lastError().isValid())
        return engine.statusOf(query.lastError());
    if (!ownKey)
        return DatabaseStatus::failure(
            Code::NoHolidayTable,
            QCoreApplication::translate("DatabaseStatus",
                                        "the Counter of its table Holidays is not the integer "
                                        "primary key that numbers the rows"));
    return DatabaseStatus::success();
}

template<size_t N>
QStringList missingIndexes(QSqlDatabase &db, const IndexDef (&wanted)[N])
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList present;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Holidays'"))) {
        while (query.next())
            present << query.value(0).toString();
    }
    QStringList missing;
    for (const IndexDef &index : wanted) {
        if (!present.contains(index.name, Qt::CaseInsensitive))
            missing << index.sql;
    }
    return missing;
}

} // namespace

namespace SqliteSchema {

DatabaseStatus scalar(const SqliteEngine &engine, QSqlDatabase &db, const QString &sql, QVariant *value)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return engine.statusOf(query.lastError());
    if (query.next() && value)
        *value = query.value(0);
    if (query.lastError().isValid())
        return engine.statusOf(query.lastError());
    return DatabaseStatus::success();
}

DatabaseStatus inWriteTransaction(const SqliteEngine &engine, QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    if (!query.exec(engine.beginWrite()))
        return engine.statusOf(query.lastError());
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            const DatabaseStatus failed = engine.statusOf(query.lastError());
            query.exec(QStringLiteral("ROLLBACK"));
            return failed;
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const DatabaseStatus failed = engine.statusOf(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    return DatabaseStatus::success();
}
DatabaseStatus prepare(const SqliteEngine &engine, QSqlDatabase &db, bool fresh, bool readOnly)
{
    bool empty = fresh;
    if (!fresh) {
        if (auto status = checkTable(engine, db, &empty); !status)
            return status;
    }
    if (readOnly) {
        if (empty)
            return DatabaseStatus::failure(
                Code::ReadOnly,
                QCoreApplication::translate("DatabaseStatus", "it holds no table Holidays and cannot be written"));
        return DatabaseStatus::success();
    }

    QVariant mode;
    if (auto status = scalar(engine, db, QStringLiteral("PRAGMA journal_mode"), &mode); !status)
        return status;
    if (mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
        // Changing the journal mode writes to the file: a damaged file is left as it is.
        if (!empty) {
            QVariant check;
            if (auto status = scalar(engine, db, QStringLiteral("PRAGMA quick_check(1)"), &check); !status)
                return status;
            if (check.toString() != QStringLiteral("ok"))
                return DatabaseStatus::failure(Code::Damaged,
                                               QCoreApplication::translate("DatabaseStatus", "it is damaged"));
        }
        if (auto status = scalar(engine, db, QStringLiteral("PRAGMA journal_mode=WAL"), &mode); !status)
            return status;
        if (mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcDatabase) << "the database stays in journal mode" << mode.toString();
    }

    QStringList statements;
    if (empty)
        statements << CreateTable;
    statements << missingIndexes(db, Indexes);
    QVariant days;
    if (auto status = scalar(engine, db,
                             QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'HolidayDays%'"),
                             &days);
        !status)
        return status;
    // All or nothing: the table is filled in the transaction that makes its triggers.
    if (days.toInt() != int(std::size(DayObjects))) {
        statements << QStringLiteral("DROP TABLE IF EXISTS HolidayDays");
        for (const IndexDef &object : DayObjects)
            statements << object.sql;
        statements << FillDays;
    }
    if (statements.isEmpty())
        return DatabaseStatus::success();
    return inWriteTransaction(engine, db, statements);
}

void prepareKeyReads(const SqliteEngine &engine, QSqlDatabase &db)
{
    QStringList statements = missingIndexes(db, KeyIndexes);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList present;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'HolidaySort%'"))) {
        while (query.next())
            present << query.value(0).toString();
    }
    query.finish();
    for (const IndexDef &object : SortKeyObjects) {
        if (!present.contains(object.name, Qt::CaseInsensitive))
            statements << object.sql;
    }
    if (statements.isEmpty())
        return;
    // Without them the reads are slower, not wrong: a file that cannot be written still reads.
    if (const DatabaseStatus status = inWriteTransaction(engine, db, statements); !status)
        qCWarning(lcDatabase) << "the schedule's indexes cannot be made:" << status.cause;
}

} // namespace SqliteSchema
