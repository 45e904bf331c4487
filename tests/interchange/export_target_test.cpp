// What `orvholidays export` does to the file it is given (run as root, as the
// tests here and in CI are): a pipe or a device is written into and stays what
// it is, a link planted by another user is refused, another user's file keeps
// its owner and mode, and a file in a folder that cannot be written is written
// in place.
#include "common/qtprinters.h"
#include "common/testsupport.h"
#include "common/unwritable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Runs orvholidays as a separate process and looks at what an export leaves at its target: the
// bytes, but also the kind of file, its inode, owner and mode. SetUp imports a single holiday into
// a database in a temporary folder, and run() adds that folder to every command, so each export
// should produce the same expected CSV. The targets lie in that folder too, apart from
// /dev/stdout. Making device nodes and giving files to another user needs root, which SetUp
// demands first.
constexpr uid_t Nobody = 65534;

struct Outcome
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Uses lstat so that a symbolic link is described itself and not what it points to. ASSERT cannot
// be used in a function that returns a value, so a failure is recorded and a zeroed status
// returned.
struct stat statusOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st;
}

class ExportTarget : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(::geteuid(), 0u) << "these cases make device nodes and other users' files";
        const QString csv = dir.filePath(QStringLiteral("in.csv"));
        TestSupport::store(csv, "Description,Date\nNew Year,2025-01-01\n");
        ASSERT_EQ(run({QStringLiteral("import"), csv}).exitCode, 0);
    }

    Outcome run(const QStringList &arguments)
    {
        QProcess process;
        process.start(TestSupport::programPath(QStringLiteral("orvholidays")),
                      arguments + QStringList{QStringLiteral("--database"), dir.path()});
        // Also false when the program could not be started. After a kill the second wait collects
        // the process, so that QProcess is not destroyed while it still runs.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "orvholidays did not end: " << qPrintable(arguments.join(QLatin1Char(' ')));
        }
        return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }
    Outcome exportTo(const QString &target)
    {
        // The format is stated because a target such as a pipe has no file ending to tell it.
        return run({QStringLiteral("export"), target, QStringLiteral("--format"), QStringLiteral("csv")});
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    // The imported file has neither flag column, so the Yes and No here are the import's defaults.
    const QByteArray expected = "Description,Date,Day Off,Recurring\r\nNew Year,2025-01-01,Yes,No\r\n";
};

TEST_F(ExportTarget, PipesAndDevicesAreWrittenIntoAndStayWhatTheyAre)
{
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Export without a reader: refused at once, where a write would wait for ever.
    Outcome unread = exportTo(fifo);
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_EQ(unread.err,
              QStringLiteral("orvholidays: %1 cannot be written: no program reads from the pipe\n").arg(fifo));

    // With O_NONBLOCK the open returns without waiting for a writer. It has to stay open during
    // the export, which is refused when nobody reads.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(exportTo(fifo).exitCode, 0);
    char buffer[4096];
    // The export has already ended; its few bytes wait in the pipe's buffer.
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // read gives -1 on failure, and QByteArray takes a negative size as "up to the terminating
    // NUL", which this buffer need not have.
    EXPECT_EQ(QByteArray(buffer, int(std::max<ssize_t>(got, 0))), expected);
    EXPECT_TRUE(S_ISFIFO(statusOf(fifo).st_mode));

    const struct
    {
        const char *name;
        unsigned minor; // of major 1: 3 is /dev/null, 7 /dev/full
        int exitCode;
        QString err;
    } devices[] = {
        {"null", 3, 0, QString()},
        {"full", 7, 1, QStringLiteral("cannot be written: No space left on device")},
    };
    for (const auto &device : devices) {
        const QString node = path(device.name);
        // A node of the test's own with the same device number behaves like the real device, and
        // /dev itself is left alone.
        ASSERT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, device.minor)), 0);
        const Outcome outcome = exportTo(node);
        EXPECT_EQ(outcome.exitCode, device.exitCode) << device.name;
        if (device.err.isEmpty()) {
            EXPECT_EQ(outcome.err, QString()) << device.name;
        } else {
            EXPECT_TRUE(outcome.err.contains(device.err)) << qPrintable(outcome.err);
        }
        const struct stat st = statusOf(node);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << device.name;
        // The device number is compared as well, so a different character device in its place
        // would be noticed.
        EXPECT_EQ(st.st_rdev, makedev(1, device.minor)) << device.name;
    }
    // The kernel's own link to this process's standard output.
    const Outcome out = exportTo(QStringLiteral("/dev/stdout"));
    EXPECT_EQ(out.exitCode, 0) << qPrintable(out.err);
    // Compares the beginning only, which leaves room for anything the program prints to the same
    // output after the export.
    EXPECT_TRUE(out.out.startsWith(expected)) << out.out.constData();

    // Standard output sent to a file (">>"): the export goes after what the file
    // holds, as any program's output does, and the file is neither replaced nor emptied.
    const QString appended = path("appended.csv");
    TestSupport::store(appended, "kept\n");
    // Replacing the file by renaming another over it would change the inode; writing into it does
    // not.
    const ino_t before = statusOf(appended).st_ino;
    QProcess shell;
    // Not done through run(), which collects the output through a pipe. Here the child's standard
    // output is the file itself, opened for appending.
    shell.setStandardOutputFile(appended, QIODevice::Append);
    shell.start(TestSupport::programPath(QStringLiteral("orvholidays")),
                {QStringLiteral("export"), QStringLiteral("/dev/stdout"), QStringLiteral("--format"),
                 QStringLiteral("csv"), QStringLiteral("--database"), dir.path()});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    EXPECT_TRUE(TestSupport::contentOf(appended).startsWith("kept\n" + expected))
        << TestSupport::contentOf(appended).constData();
    EXPECT_EQ(statusOf(appended).st_ino, before);
}

TEST_F(ExportTarget, InASharedFolderALinkOfAnotherUserIsRefused)
{
    const QString shared = path("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    // Writable by everyone, with the sticky bit, as /tmp usually is.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString rootsFile = path("roots-file");
    TestSupport::store(rootsFile, "root's own\n");
    const QString link = shared + QStringLiteral("/out.csv");
    ASSERT_EQ(::symlink(QFile::encodeName(rootsFile).constData(), QFile::encodeName(link).constData()), 0);
    // lchown changes the link itself; chown would follow it and give away the file behind it.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), Nobody, Nobody), 0);

    const Outcome outcome = exportTo(link);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              QStringLiteral("orvholidays: %1 cannot be written: it is a symbolic link that belongs to another user\n")
                  .arg(link));
    // The link leads to a file that root could well write, so its unchanged content shows that the
    // link was not followed.
    QFile kept(rootsFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("root's own\n"));
    EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode));
}

TEST_F(ExportTarget, AnotherUsersFileKeepsItsOwnerAndModeAndAFileInAClosedFolderIsWrittenInPlace)
{
    const QString shared = path("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString theirs = shared + QStringLiteral("/theirs.csv");
    TestSupport::store(theirs, "old\n");
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0640), 0);
    ASSERT_EQ(exportTo(theirs).exitCode, 0);
    // Taken after the export: root did the writing, yet the file must still belong to Nobody and
    // keep 0640.
    struct stat st = statusOf(theirs);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    QFile replaced(theirs);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), expected);

    // No temporary file can be made beside it: the file itself is written.
    const QString closed = path("closed");
    ASSERT_TRUE(QDir().mkdir(closed));
    const QString inside = closed + QStringLiteral("/out.csv");
    // Stored while the folder still accepts new files.
    TestSupport::store(inside, "old\n");
    const ino_t inode = statusOf(inside).st_ino;
    ASSERT_TRUE(TestSupport::setUnwritable(closed, true));
    const Outcome outcome = exportTo(inside);
    // Undone before any check, so that a failing assertion cannot leave a folder that
    // QTemporaryDir is unable to remove.
    TestSupport::setUnwritable(closed, false);
    EXPECT_EQ(outcome.exitCode, 0) << qPrintable(outcome.err);
    // The same inode shows that the content was written into the existing file and not swapped in.
    EXPECT_EQ(statusOf(inside).st_ino, inode);
    QFile written(inside);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
}

} // namespace
