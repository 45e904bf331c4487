/*
 * Remembers, for as long as the program runs, which database files have been checked, so that a
 * later open can recognise the same unchanged file. The caller takes a file's identity before
 * opening it and asks stillChecked; once the checks are done, remember records that identity with
 * the schema version. One mutex covers the list, and file and database calls are made outside it.
 */
#include "holidaydata/engines/sqlite/sqlitecheckedfiles.h"

#include "holidaydata/engines/sqlite/sqlitecollation.h"

#include <QFile>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <mutex>
#include <vector>

namespace {

struct Checked
{
    SqliteCheckedFiles::Identity identity;
    bool readOnly;
    int schemaVersion;
};

std::mutex checkedLock;
std::vector<Checked> checkedFiles;

} // namespace

namespace SqliteCheckedFiles {

std::optional<int> schemaVersionOf(QSqlDatabase &db)
{
    sqlite3 *handle = SqliteCollation::handleOf(db);
    if (!handle)
        return std::nullopt;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<int> version;
    if (sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

bool Identity::operator==(const Identity &other) const
{
    return device == other.device && inode == other.inode && bornSec == other.bornSec && bornNsec == other.bornNsec
        && changedSec == other.changedSec && changedNsec == other.changedNsec && size == other.size;
}

// Gives nothing when the file system reports no birth or change time, and such a file never counts
// as checked. The birth time tells a new file from a deleted one whose inode number it was given.
std::optional<Identity> identityOf(const QString &path)
{
    struct statx st;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0
        || !(st.stx_mask & STATX_BTIME) || !(st.stx_mask & STATX_CTIME))
        return std::nullopt;
    Identity identity;
    // Major 8 and minor 1 give 8 * 2^32 + 1 = 34359738369, so two devices cannot share a number.
    identity.device = (static_cast<unsigned long long>(st.stx_dev_major) << 32) | st.stx_dev_minor;
    identity.inode = st.stx_ino;
    identity.bornSec = st.stx_btime.tv_sec;
    identity.bornNsec = st.stx_btime.tv_nsec;
    identity.changedSec = st.stx_ctime.tv_sec;
    identity.changedNsec = st.stx_ctime.tv_nsec;
    identity.size = st.stx_size;
    return identity;
}

// A check made read-only does not count for a writable open, nor the other way round.
bool stillChecked(QSqlDatabase &db, const QString &path, const Identity &before, bool readOnly)
{
    const std::optional<int> version = schemaVersionOf(db);
    if (!version)
        return false;
    {
        const std::lock_guard<std::mutex> hold(checkedLock);
        bool found = false;
        for (const Checked &checked : checkedFiles)
            found = found
                || (checked.identity == before && checked.readOnly == readOnly && checked.schemaVersion == *version);
        if (!found)
            return false;
    }
    // The name still holds that file after the open: it was that file SQLite opened.
    return identityOf(path) == before;
}

void remember(QSqlDatabase &db, const QString &path, const Identity &before, int checkedVersion, bool readOnly)
{
    // The cookie only grows: the same one after the checks is the schema they read.
    const std::optional<Identity> identity = identityOf(path);
    // A version that cannot be read compares unequal to `checkedVersion`, so nothing is remembered
    // then either.
    if (!identity || !(*identity == before) || schemaVersionOf(db) != checkedVersion)
        return;
    const std::lock_guard<std::mutex> hold(checkedLock);
    for (Checked &checked : checkedFiles) {
        // A file changed in place keeps its device and inode, so its newer identity replaces the
        // old entry instead of adding one.
        if (checked.identity.device == identity->device && checked.identity.inode == identity->inode
            && checked.readOnly == readOnly) {
            checked = {*identity, readOnly, checkedVersion};
            return;
        }
    }
    checkedFiles.push_back({*identity, readOnly, checkedVersion});
}

} // namespace SqliteCheckedFiles
