#pragma once

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// An empty directory of its own as Globals.DatabasePath, removed with the
// object, the path before restored; make it after resetProgram:
//     TestSupport::resetProgram();
//     TestSupport::FreshDatabase database;
//     TestSupport::runSql(database.filePath(QStringLiteral("holidays.db")), "CREATE TABLE ...");
class FreshDatabase
{
public:
    FreshDatabase();
    ~FreshDatabase();

    FreshDatabase(const FreshDatabase &) = delete;
    FreshDatabase &operator=(const FreshDatabase &) = delete;

    // Ends in the path separator, as Globals.DatabasePath does.
    [[nodiscard]] QString directory() const;
    [[nodiscard]] QString filePath(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

struct SqlResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs SQL through the sqlite3 shell (installed by scripts/setup) against a
// database file, stopping at the first error; a shell that cannot be started
// fails the test. Output in the shell's default list mode, one row a line.
SqlResult runSql(const QString &file, const QString &sql);

} // namespace TestSupport
