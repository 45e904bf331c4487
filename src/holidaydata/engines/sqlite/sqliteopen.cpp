#include "holidaydata/engines/sqlite/sqliteopen.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"

#include "holidaydata/engines/sqlite/sqlitecheckedfiles.h"
#include "holidaydata/engines/sqlite/sqlitecollation.h"
#include "holidaydata/engines/sqlite/sqliteschema.h"
#include "platform/files/filesafety.h"
#include "platform/logging/logcategories.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <vector>

namespace {

using Code = DatabaseStatus::Code;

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

// Too little room beside the file for the side files that a writer of a WAL
// file needs (the shared-memory index alone is 32 KiB): opening for writing
// would fail with an I/O error before the first read.
bool diskNearlyFull(const QString &folder)
{
    constexpr unsigned long long NeededBytes = 256 * 1024;
    struct statvfs st;
    if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    // Root may use the blocks kept for it.
    const unsigned long long blocks = ::geteuid() == 0 ? st.f_bfree : st.f_bavail;
    return blocks * st.f_frsize < NeededBytes;
}

// The last database opened was opened to be read only because its disk was
// full: a write refused then says so.
std::atomic<bool> lastOpenedOnFullDisk{false};

} // namespace

namespace SqliteOpen {

DatabaseStatus open(const SqliteEngine &engine, QSqlDatabase &db, const QString &name)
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
    // A full disk still lets the holidays be read (and exported): the file is
    // then read as one the user may not write.
    const bool diskFull = !fresh && file.isWritable() && diskNearlyFull(folder.absoluteFilePath());
    lastOpenedOnFullDisk = diskFull;
    const bool readOnly = (file.exists() && !file.isWritable()) || diskFull;
    if (fresh && (readOnly || !folder.isWritable()))
        return DatabaseStatus::failure(Code::ReadOnly,
                                       QCoreApplication::translate("DatabaseStatus",
                                                                   "it is missing and cannot be created"));

    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteEngine::BusyTimeoutMs);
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
    // Each question of the calendar has a connection of its own: the file's
    // schema is checked at the first, and again only once the file changed.
    const auto before = fresh ? std::nullopt : SqliteCheckedFiles::identityOf(name);
    db.setConnectOptions(options);
    db.setDatabaseName(databaseName);
    if (!db.open())
        return engine.statusOf(db.lastError());
    if (!SqliteCollation::registerCollation(db))
        qCWarning(lcDatabase) << "the text collation is not available; descriptions order by code";

    if (before && SqliteCheckedFiles::stillChecked(db, name, *before, readOnly)) {
        if (!readOnly)
            settle(db);
        return DatabaseStatus::success();
    }
    const std::optional<int> version = SqliteCheckedFiles::schemaVersionOf(db);
    DatabaseStatus status = SqliteSchema::prepare(engine, db, fresh, readOnly);
    if (!status)
        db.close();
    else if (!readOnly)
        settle(db);
    if (status && before && version)
        SqliteCheckedFiles::remember(db, name, *before, *version, readOnly);
    return status;
}

bool openedOnFullDisk()
{
    return lastOpenedOnFullDisk;
}

void stopWaitingWhen(QSqlDatabase &db, const std::atomic<bool> *stop)
{
    sqlite3 *handle = SqliteCollation::handleOf(db);
    if (!handle)
        return;
    if (!stop) {
        sqlite3_busy_timeout(handle, SqliteEngine::BusyTimeoutMs);
        return;
    }
    constexpr int StepMs = 10;
    sqlite3_busy_handler(
        handle,
        [](void *flag, int tries) {
            if (static_cast<const std::atomic<bool> *>(flag)->load() || tries * StepMs >= SqliteEngine::BusyTimeoutMs)
                return 0;
            sqlite3_sleep(StepMs);
            return 1;
        },
        const_cast<std::atomic<bool> *>(stop));
}

void settle(QSqlDatabase &db)
{
    // An empty log needs no checkpoint; truncating it all the same would tell
    // every other connection of a change that never was (their data version
    // moves on), and the calendar would read its recurring list again.
    const QFileInfo log(QFileInfo(db.databaseName()).canonicalFilePath() + QStringLiteral("-wal"));
    if (!log.exists() || log.size() == 0)
        return;
    // Best effort and without waiting: a reader of an older snapshot keeps the
    // log as long as it reads, and the log is emptied once it is done.
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA busy_timeout=0"));
    if (query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        query.finish();
    query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(SqliteEngine::BusyTimeoutMs));
}

void abandon(QSqlDatabase &db)
{
    // The last connection's close would check the log into the file by name and remove the log.
    if (sqlite3 *handle = SqliteCollation::handleOf(db))
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

} // namespace SqliteOpen
