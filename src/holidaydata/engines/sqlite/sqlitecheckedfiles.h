#pragma once

#include <QString>

#include <optional>

class QSqlDatabase;

// The files whose schema this process has checked: a later connection to the
// same file, unchanged since, needs no second check.
namespace SqliteCheckedFiles {

// Which file a name holds and its last change: device, inode, birth and
// status-change times (which no program can set back, as it can a
// modification time) and size. None where the file system keeps no birth
// time, as an inode freed and reused would then pass for the file checked.
struct Identity
{
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long bornSec = 0;
    unsigned bornNsec = 0;
    long long changedSec = 0;
    unsigned changedNsec = 0;
    unsigned long long size = 0;
    bool operator==(const Identity &other) const;
};

[[nodiscard]] std::optional<Identity> identityOf(const QString &path);
// Whether `db`, opened on `path` while the name held `before`, reads the file
// and schema checked last for this kind of open (read-only or not).
[[nodiscard]] bool stillChecked(QSqlDatabase &db, const QString &path, const Identity &before, bool readOnly);
// SQLite's schema cookie, which every change of the schema moves on (one still
// in the log too, where the file's own times stay as they were).
[[nodiscard]] std::optional<int> schemaVersionOf(QSqlDatabase &db);
// The checks passed on `db`, begun at schema `checkedVersion` on the file the
// name held as `before`; kept only while both still stand, so that nothing
// another program did meanwhile passes unchecked.
void remember(QSqlDatabase &db, const QString &path, const Identity &before, int checkedVersion, bool readOnly);

} // namespace SqliteCheckedFiles
