#include "holidaydata/sqliteengine.h"

#include <QCoreApplication>

#include "holidaydata/criterion.h"
#include "holidaydata/memorysort.h"
#include "holidaydata/sqlitecollation.h"
#include "platform/files/filesafety.h"
#include "platform/logging/logcategories.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Code = DatabaseStatus::Code;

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

// The schedule reads the Counters of its selection in its order; these hold
// what its common orders and the days-off filter need, so that the read never
// visits the table (text ties are then sorted by the collation). Made by the
// first keyed read, not at every open, so that the calendar never waits for them.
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

using SqliteCollation::collatorIdentity;
using SqliteCollation::handleOf;
using SqliteCollation::openCollator;

// Runs one statement without rows; its error text, or nothing.
QByteArray run(sqlite3 *handle, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return QByteArray();
    QByteArray text(error ? error : sqlite3_errmsg(handle));
    sqlite3_free(error);
    return text.isEmpty() ? QByteArray("failed") : text;
}

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

// Making the description keys of the rows that lack one: one write
// transaction, one statement reading the rows in Counter order (so the keys'
// table grows at its end) and one inserting, the keys made by ICU in between.
// Many keys at once go in without their index, which is then built by one
// sort: a B-tree filled in key order by random inserts would rewrite its
// pages again and again.
namespace SortKeyFill {

QByteArray fillIn(sqlite3 *handle, UCollator *collator, bool bulk)
{
    const QByteArray identity = collatorIdentity(collator);
    bool all = true;
    {
        Statement info(handle, "SELECT Collator FROM HolidaySortKeyInfo");
        if (!info.handle)
            return sqlite3_errmsg(handle);
        if (sqlite3_step(info.handle) == SQLITE_ROW) {
            const auto *stored = reinterpret_cast<const char *>(sqlite3_column_text(info.handle, 0));
            all = !stored || identity != stored;
        }
    }
    if (all) {
        // Keys of another language or ICU version: all are made anew.
        for (const char *sql : {"DELETE FROM HolidaySortKeys", "DELETE FROM HolidaySortKeyInfo"}) {
            if (QByteArray failed = run(handle, sql); !failed.isEmpty())
                return failed;
        }
        Statement store(handle, "INSERT INTO HolidaySortKeyInfo VALUES (?)");
        sqlite3_bind_text(store.handle, 1, identity.constData(), int(identity.size()), SQLITE_TRANSIENT);
        if (!store.handle || sqlite3_step(store.handle) != SQLITE_DONE)
            return sqlite3_errmsg(handle);
    }
    if (!all) {
        // Another program's fill may have made them meanwhile.
        Statement pending(handle, "SELECT 1 FROM HolidaySortPending LIMIT 1");
        if (!pending.handle)
            return sqlite3_errmsg(handle);
        if (sqlite3_step(pending.handle) != SQLITE_ROW)
            return QByteArray();
    }
    const bool withoutIndex = all || bulk;
    if (withoutIndex) {
        if (QByteArray failed = run(handle, "DROP INDEX IF EXISTS HolidaySortKeysOrder"); !failed.isEmpty())
            return failed;
    }
    {
        Statement rows(handle,
                       all ? "SELECT Counter, Description FROM Holidays ORDER BY Counter"
                           : "SELECT Counter, Description FROM Holidays WHERE Counter IN "
                             "(SELECT Holiday FROM HolidaySortPending) ORDER BY Counter");
        Statement insert(handle, "INSERT OR REPLACE INTO HolidaySortKeys (Holiday, SortKey) VALUES (?, ?)");
        if (!rows.handle || !insert.handle)
            return sqlite3_errmsg(handle);
        std::vector<uint8_t> key(256);
        int step;
        while ((step = sqlite3_step(rows.handle)) == SQLITE_ROW) {
            sqlite3_bind_int64(insert.handle, 1, sqlite3_column_int64(rows.handle, 0));
            if (sqlite3_column_type(rows.handle, 1) == SQLITE_NULL) {
                sqlite3_bind_null(insert.handle, 2);
            } else {
                const auto *text = static_cast<const UChar *>(sqlite3_column_text16(rows.handle, 1));
                const int length = sqlite3_column_bytes16(rows.handle, 1) / int(sizeof(UChar));
                int32_t size = ucol_getSortKey(collator, text, length, key.data(), int32_t(key.size()));
                if (size > int32_t(key.size())) {
                    key.resize(size_t(size));
                    size = ucol_getSortKey(collator, text, length, key.data(), size);
                }
                sqlite3_bind_blob(insert.handle, 2, key.data(), size, SQLITE_STATIC);
            }
            if (sqlite3_step(insert.handle) != SQLITE_DONE)
                return sqlite3_errmsg(handle);
            sqlite3_reset(insert.handle);
        }
        if (step != SQLITE_DONE)
            return sqlite3_errmsg(handle);
    }
    if (withoutIndex) {
        if (QByteArray failed = run(handle, "CREATE INDEX HolidaySortKeysOrder ON HolidaySortKeys(SortKey)");
            !failed.isEmpty())
            return failed;
    }
    return run(handle, "DELETE FROM HolidaySortPending");
}

// The keys of the rows marked, in a transaction of its own; the failure's text, or nothing.
QByteArray fill(sqlite3 *handle, UCollator *collator, bool bulk)
{
    if (QByteArray failed = run(handle, "BEGIN IMMEDIATE"); !failed.isEmpty())
        return failed;
    QByteArray failed = fillIn(handle, collator, bulk);
    if (failed.isEmpty())
        failed = run(handle, "COMMIT");
    if (!failed.isEmpty())
        run(handle, "ROLLBACK");
    return failed;
}

QByteArray fill(sqlite3 *handle)
{
    UCollator *collator = openCollator();
    if (!collator)
        return "no collator";
    QByteArray failed = fill(handle, collator, false);
    ucol_close(collator);
    return failed;
}

// One fill at a time, on a thread and a connection of its own; the program's
// end interrupts it (the keys are then made by a later sort).
class Worker
{
public:
    ~Worker()
    {
        interrupt();
        wait();
    }

    void start(const QString &file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            return;
        if (m_thread.joinable())
            m_thread.join();
        UCollator *collator = openCollator();
        if (!collator)
            return;
        m_running = true;
        m_thread = std::thread([this, name = file.toUtf8(), collator] { work(name, collator); });
    }

    void wait()
    {
        std::thread finishing;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            finishing = std::move(m_thread);
        }
        if (finishing.joinable())
            finishing.join();
    }

private:
    void interrupt()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        if (m_handle)
            sqlite3_interrupt(m_handle);
    }

    void work(const QByteArray &name, UCollator *collator)
    {
        sqlite3 *handle = nullptr;
        QByteArray failed;
        if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            failed = handle ? sqlite3_errmsg(handle) : "cannot open";
        } else {
            sqlite3_busy_timeout(handle, SqliteEngine::BusyTimeoutMs);
            // Room for the keys' pages while they are written; the connection ends with the fill.
            ::run(handle, "PRAGMA cache_size = -16384");
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_handle = handle;
            }
            failed = fill(handle, collator, true);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_handle = nullptr;
        }
        sqlite3_close(handle);
        ucol_close(collator);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!failed.isEmpty() && !m_ending)
            qCWarning(lcDatabase) << "the description keys cannot be stored:" << failed;
        m_running = false;
    }

    std::mutex m_mutex;
    std::thread m_thread;
    sqlite3 *m_handle = nullptr;
    bool m_running = false;
    bool m_ending = false;
};

Worker &worker()
{
    static Worker instance;
    return instance;
}

void start(const QString &file)
{
    worker().start(file);
}

} // namespace SortKeyFill

// Whether the file's header says WAL. Read through SQLite's own file layer,
// whose close keeps the locks that other connections of this process hold on
// the same file (a plain close of ours would drop them).
bool inWalMode(const QString &path)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return false;
    const QByteArray name = QFile::encodeName(path);
    sqlite3_filename filename = sqlite3_create_filename(name.constData(), "", "", 0, nullptr);
    std::vector<char> space(size_t(vfs->szOsFile));
    auto *file = reinterpret_cast<sqlite3_file *>(space.data());
    int flags = 0;
    bool wal = false;
    if (vfs->xOpen(vfs, filename, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) == SQLITE_OK) {
        unsigned char header[20] = {};
        // Bytes 18 and 19: the versions to write and read, 2 for WAL.
        if (file->pMethods && file->pMethods->xRead(file, header, int(sizeof header), 0) == SQLITE_OK)
            wal = header[18] == 2 && header[19] == 2;
        if (file->pMethods)
            file->pMethods->xClose(file);
    }
    sqlite3_free_filename(filename);
    return wal;
}

// The first value of a one-row statement, or the failure.
DatabaseStatus scalar(const SqliteEngine &engine, QSqlDatabase &db, const QString &sql, QVariant *value = nullptr)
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

} // namespace

int SqliteEngine::InlineKeyLimit = 20000;

void SqliteEngine::waitForSortKeys()
{
    SortKeyFill::worker().wait();
}

QString SqliteEngine::driverName() const
{
    return QStringLiteral("QSQLITE");
}

DatabaseStatus SqliteEngine::open(QSqlDatabase &db, const QString &name) const
{
    const QFileInfo file(name);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return DatabaseStatus::failure(Code::FolderMissing,
                                       QCoreApplication::translate("DatabaseStatus", "its folder does not exist"));
    // SQLite follows a link to write the file it names (and its side files beside that one).
    if (const auto problem = FileSafety::linkProblem(name); problem != FileSafety::LinkProblem::None)
        return DatabaseStatus::failure(
            Code::Unreadable,
            QCoreApplication::translate("DatabaseStatus", "it is %1").arg(FileSafety::describe(problem)));
    if (file.exists() && file.isDir())
        return DatabaseStatus::failure(Code::NotADatabase,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "it is a folder, not a database file"));
    if (file.exists() && !file.isReadable())
        return DatabaseStatus::failure(Code::Unreadable,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "it cannot be read (permission denied)"));
    const bool fresh = !file.exists() || file.size() == 0;
    const bool readOnly = file.exists() && !file.isWritable();
    if (fresh && (readOnly || !folder.isWritable()))
        return DatabaseStatus::failure(Code::ReadOnly,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "it is missing and cannot be created"));

    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    QString databaseName = name;
    if (readOnly) {
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        // A reader of a WAL file creates its side files with the file's own mode:
        // read-only ones that no reader can remove and that refuse every later
        // writer. Without them the file alone holds every committed change; it is
        // then read as it stands, creating nothing.
        // Side files lie beside the file a link names.
        const QString path = file.canonicalFilePath();
        if (inWalMode(path)
            && (!QFileInfo::exists(path + QStringLiteral("-wal"))
                || !QFileInfo::exists(path + QStringLiteral("-shm")))) {
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            databaseName = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
        }
    }
    db.setConnectOptions(options);
    db.setDatabaseName(databaseName);
    if (!db.open())
        return statusOf(db.lastError());
    if (!SqliteCollation::registerCollation(db))
        qCWarning(lcDatabase) << "the text collation is not available; descriptions order by code";

    DatabaseStatus status = prepare(*this, db, fresh, readOnly);
    if (!status)
        db.close();
    else if (!readOnly)
        settle(db);
    return status;
}

DatabaseStatus SqliteEngine::statusOf(const QSqlError &error) const
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (!numeric)
        return DatabaseStatus::failure(Code::Failed, detail);
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseStatus::failure(
            Code::Locked,
            QCoreApplication::translate("DatabaseStatus", "another program has kept it locked for more than %1 seconds")
                .arg(BusyTimeoutMs / 1000));
    case SQLITE_NOTADB:
        return DatabaseStatus::failure(Code::NotADatabase,
                                       QCoreApplication::translate("DatabaseStatus", "it is not an SQLite database"));
    case SQLITE_CORRUPT:
        return DatabaseStatus::failure(Code::Damaged, QCoreApplication::translate("DatabaseStatus", "it is damaged"));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseStatus::failure(
            Code::Unreadable, QCoreApplication::translate("DatabaseStatus", "it cannot be opened (%1)").arg(detail));
    case SQLITE_IOERR:
        return DatabaseStatus::failure(
            Code::Unreadable, QCoreApplication::translate("DatabaseStatus", "it cannot be read (%1)").arg(detail));
    case SQLITE_READONLY:
        return DatabaseStatus::failure(Code::ReadOnly,
                                       QCoreApplication::translate("DatabaseStatus", "it cannot be written"));
    case SQLITE_FULL:
        return DatabaseStatus::failure(Code::Failed, QCoreApplication::translate("DatabaseStatus", "the disk is full"));
    default:
        return DatabaseStatus::failure(Code::Failed, detail);
    }
}

// The padding keeps text order equal to date order for years 1 to 9999. An invalid date gives
// "0000-00-00", which fromIsoText rejects.
QString SqliteEngine::isoText(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

std::optional<QDate> SqliteEngine::fromIsoText(QStringView text)
{
    // Other programs may store a time after the date.
    if (text.size() > 10 && (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T')))
        text = text.left(10);
    // The length is tested first, so the fixed positions read here and below exist.
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
    // Takes ASCII digits only and returns -1 at anything else, so signs and spaces inside a part
    // are refused.
    auto number = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1 || month < 0 || day < 0)
        return std::nullopt;
    // Digits in the right places may still be no calendar day: "2023-02-29" gets this far and is
    // rejected here.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString SqliteEngine::dateLiteral(const QDate &date) const
{
    return QLatin1Char('\'') + isoText(date) + QLatin1Char('\'');
}

QString SqliteEngine::isYes(const QString &field) const
{
    return field + QStringLiteral("<>0");
}

QString SqliteEngine::orderKey(const QString &field) const
{
    switch (HolidayFields::kindOf(field)) {
    case HolidayFields::Kind::Text:
        // keyedSelection looks for this exact text on the description to swap in the stored key,
        // so both must build it alike.
        return field + QStringLiteral(" COLLATE ") + TextCollation;
    case HolidayFields::Kind::Flag:
        // On the yes/no value, whatever non-zero another program stored; yes (-1) first, as stored.
        return QStringLiteral("-(") + field + QStringLiteral("<>0)");
    default:
        return field;
    }
}

QString SqliteEngine::beginWrite() const
{
    // A deferred transaction that reads first fails at once when it wants to
    // write while another program writes, whatever the busy timeout.
    return QStringLiteral("BEGIN IMMEDIATE");
}

void SqliteEngine::settle(QSqlDatabase &db) const
{
    // Best effort and without waiting: a reader of an older snapshot keeps the
    // log as long as it reads, and the log is emptied once it is done.
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA busy_timeout=0"));
    if (query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        query.finish();
    query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(BusyTimeoutMs));
}

void SqliteEngine::abandon(QSqlDatabase &db) const
{
    // The last connection's close would check the log into the file by name and remove the log.
    if (sqlite3 *handle = handleOf(db))
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

std::optional<qint64> SqliteEngine::dataVersion(QSqlDatabase &db) const
{
    QVariant version;
    if (!scalar(*this, db, QStringLiteral("PRAGMA data_version"), &version) || version.isNull())
        return std::nullopt;
    return version.toLongLong();
}

QString SqliteEngine::monthAndDay(const QString &field) const
{
    return QStringLiteral("substr(") + field + QStringLiteral(", 6, 5)");
}

QVariant SqliteEngine::monthAndDayValue(int month, int day) const
{
    return QString::asprintf("%02d-%02d", month, day);
}

void SqliteEngine::prepareKeyReads(QSqlDatabase &db) const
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
    if (const DatabaseStatus status = inWriteTransaction(*this, db, statements); !status)
        qCWarning(lcDatabase) << "the schedule's indexes cannot be made:" << status.cause;
}

std::optional<KeyedSelection> SqliteEngine::keyedSelection(QSqlDatabase &db, const QString &selection) const
{
    std::optional<KeyedSelection> keyed = KeyedSelection::parse(selection);
    if (!keyed)
        return keyed;
    const QString collated = HolidayFields::Description + QStringLiteral(" COLLATE ") + TextCollation;
    // Text sorts by its stored key where the order meets many ties of it: at
    // its head, or after a yes/no field. After a date the ties are few, and
    // the collation sorts them as SQLite reads the date's index.
    bool keysWanted = false;
    for (int i = 0; i < keyed->terms.size(); ++i) {
        const QString &expression = keyed->terms[i].expression;
        const bool afterDate = i > 0
            && (keyed->terms[i - 1].expression == HolidayFields::Date
                || keyed->terms[i - 1].expression == HolidayFields::MonthDay);
        if (expression == collated && !afterDate)
            keysWanted = true;
    }
    const KeyFill fill = keysWanted && !SqliteCollation::sortKeysMissing() ? fillSortKeys(db) : KeyFill::Failed;
    const bool stored = fill == KeyFill::Stored;
    keyed->keysMissing = fill == KeyFill::Later;
    if (stored) {
        keyed->from += QStringLiteral(" JOIN HolidaySortKeys ON Holiday = Counter");
        // The triggers keep one key for every row but those still marked.
        keyed->leftOut = QStringLiteral("Counter IN (SELECT Holiday FROM HolidaySortPending)");
        if (keyed->terms.first().expression == collated)
            keyed->leadTable = QStringLiteral("HolidaySortKeys");
    }
    for (int i = 0; i < keyed->terms.size(); ++i) {
        QString &expression = keyed->terms[i].expression;
        const bool afterDate = i > 0
            && (keyed->terms[i - 1].expression == HolidayFields::Date
                || keyed->terms[i - 1].expression == HolidayFields::MonthDay);
        if (expression == collated && !afterDate && keysWanted && !SqliteCollation::sortKeysMissing())
            expression = stored ? QStringLiteral("SortKey") : QStringLiteral("LocaleKey(Description)");
    }
    QVariant mode;
    const bool wal = scalar(*this, db, QStringLiteral("PRAGMA journal_mode"), &mode)
        && mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
    const QString &lead = keyed->terms.first().expression;
    // A snapshot held open in another journal mode would keep writers out.
    keyed->windowed = wal
        && (lead == HolidayFields::Date || lead == HolidayFields::MonthDay || lead == QStringLiteral("SortKey"));
    return keyed;
}

SqliteEngine::KeyFill SqliteEngine::fillSortKeys(QSqlDatabase &db) const
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The counts stop past the inline limit: only "few or many" matters.
    if (!query.exec(QStringLiteral("SELECT (SELECT Collator FROM HolidaySortKeyInfo) IS LocaleKeyName(), "
                                   "(SELECT count(*) FROM (SELECT 1 FROM HolidaySortPending LIMIT %1)), "
                                   "(SELECT count(*) FROM (SELECT 1 FROM Holidays LIMIT %1))")
                        .arg(InlineKeyLimit + 1))
        || !query.next())
        return KeyFill::Failed;
    const bool sameCollator = query.value(0).toBool();
    const int pending = query.value(1).toInt();
    const int rows = query.value(2).toInt();
    query.finish();
    if (sameCollator && pending == 0)
        return KeyFill::Stored;
    // Many keys to make: they are made off the screen, after this sort.
    if ((sameCollator ? pending : rows) > InlineKeyLimit)
        return KeyFill::Later;
    sqlite3 *handle = handleOf(db);
    const QByteArray failure = handle ? SortKeyFill::fill(handle) : QByteArray("no SQLite handle");
    if (!failure.isEmpty())
        qCWarning(lcDatabase) << "the description keys cannot be stored:" << failure;
    return failure.isEmpty() ? KeyFill::Stored : KeyFill::Failed;
}

std::optional<std::vector<qint64>> SqliteEngine::sortedCounters(QSqlDatabase &db, const KeyedSelection &selection) const
{
    if (!selection.keysMissing || selection.windowed)
        return std::nullopt;
    const QString keyed = QStringLiteral("LocaleKey(Description)");
    QStringList columns{HolidayFields::Counter};
    std::vector<MemorySort::Term> terms;
    bool plain = true;
    for (int i = 0; i + 1 < selection.terms.size(); ++i) {
        const KeyedSelection::Term &term = selection.terms[i];
        const bool collated = term.expression == keyed;
        plain = plain && (collated || !term.expression.contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
        columns << (collated ? HolidayFields::Description : term.expression);
        terms.push_back({collated, term.descending});
    }
    std::optional<std::vector<qint64>> sorted;
    sqlite3 *handle = handleOf(db);
    UCollator *collator = plain && handle ? openCollator() : nullptr;
    if (collator) {
        const QString select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + selection.from + (selection.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.where);
        sorted = MemorySort::counters(handle, select.toUtf8(), terms, collator);
        ucol_close(collator);
    }
    SortKeyFill::start(db.databaseName());
    return sorted;
}

QString SqliteEngine::criterionCondition(const Criterion &criterion, QVariantList &binds) const
{
    using C = Criterion::Comparison;
    static const char *const Operators[] = {"=", "<>", "<", "<=", ">", ">="};
    const QString op = QString::fromLatin1(Operators[int(criterion.comparison)]);
    switch (HolidayFields::kindOf(criterion.field)) {
    case HolidayFields::Kind::Key:
        binds << criterion.value.toLongLong();
        return HolidayFields::Counter + op + QLatin1Char('?');
    case HolidayFields::Kind::Flag:
        binds << int(criterion.value.toBool());
        return QLatin1Char('(') + criterion.field + QStringLiteral("<>0)") + op + QLatin1Char('?');
    case HolidayFields::Kind::Date: {
        const QDate day = criterion.value.toDate();
        if (!day.isValid() || day.addDays(1).year() > 9999)
            return QString();
        // A stored date is its first ten characters (a time may follow), when they are one.
        const QString field = criterion.field;
        const QString valid = QStringLiteral("date(substr(%1, 1, 10)) = substr(%1, 1, 10) AND (length(%1) = 10 OR "
                                             "substr(%1, 11, 1) IN (' ', 'T'))")
                                  .arg(field);
        const QString from = isoText(day);
        const QString next = isoText(day.addDays(1));
        QString range;
        switch (criterion.comparison) {
        case C::Equal:
            range = field + QStringLiteral(" >= ? AND ") + field + QStringLiteral(" < ?");
            binds << from << next;
            break;
        case C::NotEqual:
            range = QLatin1Char('(') + field + QStringLiteral(" < ? OR ") + field + QStringLiteral(" >= ?)");
            binds << from << next;
            break;
        case C::Less:
            range = field + QStringLiteral(" < ?");
            binds << from;
            break;
        case C::LessOrEqual:
            range = field + QStringLiteral(" < ?");
            binds << next;
            break;
        case C::Greater:
            range = field + QStringLiteral(" >= ?");
            binds << next;
            break;
        case C::GreaterOrEqual:
            range = field + QStringLiteral(" >= ?");
            binds << from;
            break;
        }
        return range + QStringLiteral(" AND ") + valid;
    }
    case HolidayFields::Kind::Text:
        break;
    }
    return QString();
}

QString SqliteEngine::columnsOf(const QString &selection) const
{
    // LIMIT 0 yields the column names without any rows, and the subquery lets the selection keep
    // its own ordering or limit.
    return QStringLiteral("SELECT * FROM (") + selection + QStringLiteral(") LIMIT 0");
}

QVariant SqliteEngine::toStored(HolidayFields::Kind kind, const QVariant &value) const
{
    using HolidayFields::Kind;
    // A missing flag is stored as no; the other kinds stay null.
    if (value.isNull())
        return kind == Kind::Flag ? QVariant(0) : QVariant();
    switch (kind) {
    case Kind::Key:
        return value.toLongLong();
    case Kind::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(isoText(date)) : QVariant();
    }
    case Kind::Flag:
        return value.toBool() ? -1 : 0;
    case Kind::Text:
        return value.toString();
    }
    return value;
}

QVariant SqliteEngine::fromStored(HolidayFields::Kind kind, const QVariant &stored) const
{
    using HolidayFields::Kind;
    switch (kind) {
    case Kind::Key:
        return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
    case Kind::Date: {
        if (stored.isNull())
            return QVariant();
        const auto date = fromIsoText(stored.toString());
        // Text that cannot be read as a date comes back as null, like an empty field.
        return date ? QVariant(*date) : QVariant();
    }
    case Kind::Flag:
        // Null converts to 0 and so reads as no; any other non-zero number is yes, not just -1.
        return stored.toLongLong() != 0;
    case Kind::Text:
        return stored;
    }
    return stored;
}
