// The fresh-database helper the holiday tests build on: an empty directory as
// the database path, the sqlite3 shell against a file in it, nothing left after.
#include "common/freshdatabase.h"
#include "common/testsupport.h"
#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

TEST(FreshDatabase, GivesAnEmptyDirectoryAsTheDatabasePathAndRemovesIt)
{
    TestSupport::resetProgram();
    const QString before = Globals.DatabasePath;
    QString directory;
    {
        TestSupport::FreshDatabase database;
        directory = database.directory();
        EXPECT_EQ(Globals.DatabasePath, directory);
        EXPECT_TRUE(directory.endsWith(QLatin1Char('/')));
        EXPECT_TRUE(QDir(directory).isEmpty());

        const QString file = database.filePath(QStringLiteral("holidays.db"));
        const auto made = TestSupport::runSql(
            file, QStringLiteral("CREATE TABLE t (d TEXT, n TEXT); INSERT INTO t VALUES ('1994-12-25', 'Christmas');"));
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        const auto read = TestSupport::runSql(file, QStringLiteral("SELECT d, n FROM t;"));
        EXPECT_EQ(read.out, QStringLiteral("1994-12-25|Christmas\n"));

        const auto bad = TestSupport::runSql(file, QStringLiteral("SELECT nothing FROM nowhere;"));
        EXPECT_NE(bad.exitCode, 0);
        EXPECT_FALSE(bad.err.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(directory));
    EXPECT_EQ(Globals.DatabasePath, before);
}

} // namespace
