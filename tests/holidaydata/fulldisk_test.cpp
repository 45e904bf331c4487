// A database on a disk that has filled up, as orvholidays sees it: a small tmpfs
// of its own (mounted as root, as the tests run here and in CI), filled to the
// last block after the database was made.
#include "common/qtprinters.h"
#include "common/testsupport.h"
#include "holidaydata/holidaydb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Standard output and error are kept apart, so a test can compare the listing exactly and look for
// the message separately. The wait ends after 30 seconds at the latest.
Outcome orvholidays(const QStringList &arguments)
{
    QProcess process;
    process.start(TestSupport::programPath(QStringLiteral("orvholidays")), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The program's own messages go straight to the test's output, where a failed mount explains
// itself. A crash gives -1, which no caller takes for success.
int run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    process.waitForFinished(30000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class FullDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::geteuid(), 0u) << "mounting a tmpfs needs root";
        ASSERT_TRUE(QDir().mkdir(disk));
        ASSERT_EQ(run(QStringLiteral("mount"),
                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=1M"),
                       QStringLiteral("tmpfs"), disk}),
                  0);
        // Set only after the mount has succeeded, since TearDown also runs when an assertion above
        // has ended SetUp early.
        mounted = true;
    }
    void TearDown() override
    {
        // The unmount has to come before dir is destroyed with the fixture, because a mount point
        // cannot be removed.
        if (mounted) {
            EXPECT_EQ(run(QStringLiteral("umount"), {disk}), 0);
        }
    }
    // Writes blocks until one is refused or cut short. Unbuffered, each write reaches the file
    // system at once and its result tells whether there was room; 1M holds at most 256 blocks of
    // 4096 bytes.
    void fill()
    {
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    // The order matters: disk is built from dir, and database from disk.
    QTemporaryDir dir;
    QString disk = dir.filePath(QStringLiteral("disk"));
    QString database = disk + QStringLiteral("/holidays.mdb");
    bool mounted = false;
};

TEST_F(FullDisk, AnIntactDatabaseIsReadWithoutSideFilesAndAWriteNamesTheFullDisk)
{
    HolidayDb::sqlite(database,
                      QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE Holidays (Counter INTEGER "
                                     "PRIMARY KEY AUTOINCREMENT, Description TEXT, Date TEXT, DayOff "
                                     "INTEGER, Recurring INTEGER, MonthDay TEXT); INSERT INTO Holidays "
                                     "(Description, Date, DayOff, Recurring, MonthDay) VALUES ('New Year', "
                                     "'2025-01-01', -1, 0, '1994-01-01');"));
    // The log is gone once the last connection has closed, so the row is in the main file and the
    // disk is filled with no side file already in place.
    ASSERT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    fill();

    const Outcome listed = orvholidays({QStringLiteral("list"), QStringLiteral("--database"), disk});
    EXPECT_EQ(listed.exitCode, 0) << qPrintable(listed.err);
    // The stored values as the listing words them: DayOff -1 is Yes, Recurring 0 is No, and
    // MonthDay 1994-01-01 loses its year to become 01-01.
    EXPECT_EQ(listed.out, QStringLiteral("New Year\tWednesday\t2025-01-01\tYes\tNo\t01-01\n"));
    const Outcome exported = orvholidays({QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--format"),
                                          QStringLiteral("csv"), QStringLiteral("--database"), disk});
    EXPECT_EQ(exported.exitCode, 0) << qPrintable(exported.err);
    EXPECT_TRUE(exported.out.contains(QStringLiteral("New Year,2025-01-01"))) << qPrintable(exported.out);
    for (const char *side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFileInfo::exists(database + QLatin1String(side))) << side;

    // The CSV file lies beside the mount point, not on the full disk, so it can still be written.
    const QString csv = dir.filePath(QStringLiteral("more.csv"));
    TestSupport::store(csv, "Description,Date\nFlag Day,2025-06-14\n");
    const Outcome added = orvholidays({QStringLiteral("import"), csv, QStringLiteral("--database"), disk});
    EXPECT_EQ(added.exitCode, 1);
    EXPECT_TRUE(added.err.endsWith(
        QStringLiteral("orvholidays: the holiday database %1 cannot be used: the disk is full\n").arg(database)))
        << qPrintable(added.err);
    // The refused import has changed nothing: the same single row is listed as before.
    EXPECT_EQ(orvholidays({QStringLiteral("list"), QStringLiteral("--database"), disk}).out, listed.out);
}

} // namespace
