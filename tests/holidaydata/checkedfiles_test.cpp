// A file's schema is checked once a process while it stays the same file: what
// another program changes in the schema, or another file put under the name,
// is still found at the next connection.

#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Code = DatabaseStatus::Code;

struct Change
{
    const char *name;
    // Whether the first connection stays open meanwhile (the change then stays in the log).
    bool firstStaysOpen;
    void (*make)(const QString &path, const QString &other);
};

// Another program's file: a table Holidays without MonthDay, its schema cookie
// set to that of the checked file, which it would otherwise tell apart.
QString badFileLike(const QString &path, const QString &other)
{
    const QString version = HolidayDb::sqlite(path, QStringLiteral("PRAGMA schema_version;"));
    EXPECT_EQ(HolidayDb::sqlite(other,
                                QStringLiteral("CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY, "
                                               "Description TEXT, Date TEXT, DayOff INTEGER, "
                                               "Recurring INTEGER); PRAGMA schema_version=%1;")
                                    .arg(version)),
              QString());
    EXPECT_EQ(HolidayDb::sqlite(other, QStringLiteral("PRAGMA schema_version;")), version);
    return other;
}

const Change Changes[] = {
    {"TheTableRenamedStillInTheLog", true,
     [](const QString &path, const QString &) {
         EXPECT_EQ(HolidayDb::sqlite(path, QStringLiteral("ALTER TABLE Holidays RENAME TO Kept;")), QString());
     }},
    {"AnotherFileMovedUnderTheName", false,
     [](const QString &path, const QString &other) {
         badFileLike(path, other);
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::rename(other, path));
     }},
    {"AnotherFileCopiedIntoIt", false,
     [](const QString &path, const QString &other) {
         TestSupport::store(path, TestSupport::contentOf(badFileLike(path, other)));
     }},
    // As a restore that keeps a backup's times (cp -p, rsync -t) leaves it: the
    // size and modification time of the file checked, the bytes another's.
    {"AnotherFileCopiedIntoItWithTheSizeAndTimeKept", false,
     [](const QString &path, const QString &other) {
         struct stat checked = {};
         ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &checked), 0);
         QByteArray bytes = TestSupport::contentOf(badFileLike(path, other));
         ASSERT_LE(bytes.size(), checked.st_size);
         // Past the pages its header counts, a file's bytes are not read.
         bytes.resize(checked.st_size, '\0');
         TestSupport::store(path, bytes);
         const struct timespec times[2] = {checked.st_atim, checked.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
     }},
};

class CheckedFile : public testing::TestWithParam<Change>
{};

TEST_P(CheckedFile, AChangeByAnotherProgramIsFoundByTheNextConnection)
{
    TestSupport::resetProgram();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holidays.mdb"));
    HolidayDb::createFixture(path);
    const auto open = [&path] {
        auto set = std::make_unique<RecordSet>();
        set->setDatabaseName(path);
        set->setRecordSource(HolidayQueries::MonthHolidaySql(QDate(1994, 6, 1)));
        return std::make_pair(set->refresh(), std::move(set));
    };
    // Two connections: the second is the one the check may be spared.
    auto [firstStatus, first] = open();
    ASSERT_TRUE(firstStatus) << firstStatus.cause.toStdString();
    auto [secondStatus, second] = open();
    ASSERT_TRUE(secondStatus) << secondStatus.cause.toStdString();
    second.reset();
    if (!GetParam().firstStaysOpen)
        first.reset();

    GetParam().make(path, dir.filePath(QStringLiteral("other.mdb")));
    const DatabaseStatus status = open().first;
    EXPECT_EQ(status.code, Code::NoHolidayTable) << status.cause.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Holidays, CheckedFile, testing::ValuesIn(Changes),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
