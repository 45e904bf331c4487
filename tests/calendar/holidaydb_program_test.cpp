// Holiday databases the calendar cannot use, against the real OrvClndr in a real
// X server: one message naming the file and the cause, the calendar goes on,
// and the file stays byte for byte as it was.

#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"
#include "holidaydata/holidaydb.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// The test's own X server without a window manager (tests/common/withdesktop.sh --bare),
// where the windows a program shows are the root's children.
class XServer
{
public:
    [[nodiscard]] QString display() const { return qEnvironmentVariable("DISPLAY"); }

    // Top-level windows with this title, as the X server knows them.
    int windowsTitled(const QString &title) const
    {
        // The title is searched for with its quotation marks, so a longer title that merely
        // contains it is not counted. If xwininfo prints nothing the count is 0, which a polling
        // caller takes as "not yet".
        QProcess info;
        info.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-display"), display(), QStringLiteral("-root"), QStringLiteral("-children")});
        info.waitForFinished(5000);
        return int(info.readAllStandardOutput().count(QStringLiteral("\"%1\"").arg(title).toUtf8()));
    }
};

// One way for the database to be unusable. make runs before the calendar starts, and the directory
// it returns need not exist nor be the one it was given.
struct BadCase
{
    const char *name;
    // Makes the database in `dir`; returns the database directory for the settings.
    std::function<QString(const QString &dir)> make;
    // Permission bits do not stop root: then the program runs as nobody.
    bool asOtherUser = false;
};

// Builds a real database of 3000 holidays, then overwrites the first 100 bytes of every 4096-byte
// page but the first. Page 0 keeps the file header and the schema, so the file still passes for
// SQLite and the damage only shows when the rows are read. In a file of 10 pages, pages 1 to 9 are
// hit. The caller has to store the returned bytes; the file at path is still intact here.
QByteArray damaged(const QString &path)
{
    HolidayDb::sqlite(path,
                      QStringLiteral("CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY, Description TEXT, Date TEXT, "
                                     "DayOff INTEGER, Recurring INTEGER, MonthDay TEXT); "
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Holidays (Description, Date) SELECT 'Holiday ' || i, "
                                     "date('1994-01-01', '+' || (i % 365) || ' days') FROM n;"));
    QByteArray bytes = TestSupport::contentOf(path);
    for (int page = 1; page < bytes.size() / 4096; ++page)
        bytes.replace(page * 4096, 100, QByteArray(100, '\xee'));
    return bytes;
}

const BadCase BadCases[] = {
    {"NotAnSqliteFile",
     [](const QString &dir) {
         // 26 bytes repeated 80 times make 2080. The file must not be empty, since SQLite takes an
         // empty file for a new database instead of rejecting it.
         TestSupport::store(dir + QStringLiteral("/holidays.mdb"),
                            QByteArray("Standard Jet DB holidays\r\n").repeated(80));
         return dir;
     }},
    {"Damaged",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         // damaged() creates the good database at this same path first; storing its result
         // replaces that with the damaged bytes.
         TestSupport::store(path, damaged(path));
         return dir;
     }},
    {"FolderMissing", [](const QString &dir) { return dir + QStringLiteral("/no/such/folder"); }},
    {"Unreadable",
     [](const QString &dir) {
         // The table is complete and valid, so the missing permission is the only thing wrong with
         // this database.
         const QString path = dir + QStringLiteral("/holidays.mdb");
         HolidayDb::sqlite(path,
                           QStringLiteral("CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY, Description TEXT, "
                                          "Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT);"));
         ::chmod(QFile::encodeName(path).constData(), 0);
         return dir;
     },
     true},
    // As root: another user's folder holds their link to an empty file of root's.
    {"LinkLaidByAnotherUser",
     [](const QString &dir) {
         const QString theirs = dir + QStringLiteral("/theirs");
         QDir(dir).mkdir(QStringLiteral("theirs"));
         // An empty file is a valid empty database to SQLite, so a program that followed the link
         // and created its table there would make the file grow, and the byte comparison at the
         // end would show it.
         TestSupport::store(dir + QStringLiteral("/victim"), QByteArray());
         const QString link = theirs + QStringLiteral("/holidays.mdb");
         QFile::link(dir + QStringLiteral("/victim"), link);
         if (::geteuid() == 0) {
             // lchown changes the owner of the link itself; chown would follow it and give away
             // the target, which has to stay with root.
             EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
             EXPECT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
         } else {
             ::chmod(QFile::encodeName(theirs).constData(), 0777);
         }
         return theirs;
     }},
};

// The settings file is written beside the program, so each start replaces the one left by the case
// before.
class BadDatabaseProgram : public testing::TestWithParam<BadCase>
{
protected:
    // Starts OrvClndr from a directory of its own with the database directory in its settings.
    void start(const QString &databaseDir, bool asOtherUser)
    {
        const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
        const QString programDir = QFileInfo(program).absolutePath();
        TestSupport::store(programDir + QStringLiteral("/orvuser.ini"),
                           QStringLiteral("[Files]\nDatabase Path=%1\n").arg(databaseDir).toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        calendar.setProcessEnvironment(env);
        calendar.setWorkingDirectory(programDir);
        calendar.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (asOtherUser) {
            // A temporary directory is open to its owner alone. Without these bits user 65534
            // could reach neither the program nor the database, and the case would fail for the
            // wrong reason.
            for (const QString &dir : {programDir, dir.path()})
                ::chmod(QFile::encodeName(dir).constData(), 0755);
            // setpriv needs root to change the user, which the caller checks. It then replaces
            // itself with the program, so state() and kill() still act on the calendar and not on
            // a wrapper.
            calendar.start(QStringLiteral("setpriv"),
                           {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), program});
        } else {
            calendar.start(program, {});
        }
    }

    // Members are destroyed in reverse order: when an ASSERT ends the test early, the calendar
    // process is killed before the directory it uses is removed.
    XServer x;
    QTemporaryDir dir;
    QProcess calendar;
};

TEST_P(BadDatabaseProgram, OneMessageAndTheCalendarGoesOnWithTheFileUnchanged)
{
    ASSERT_FALSE(x.display().isEmpty());
    const BadCase &c = GetParam();
    // Without root the switch of user is neither possible nor needed, because the permission bits
    // then stop the test's own user as well.
    const bool otherUser = c.asOtherUser && ::geteuid() == 0;
    const QString databaseDir = c.make(dir.path());
    const QString file = databaseDir + QStringLiteral("/holidays.mdb");
    // Read after make and before the start, so any later difference comes from the calendar. For a
    // link this reads the target's bytes.
    const QByteArray before = TestSupport::contentOf(file);

    start(databaseDir, otherUser);
    ASSERT_TRUE(calendar.waitForStarted(5000));
    ASSERT_TRUE(TestSupport::waitFor([&] { return x.windowsTitled(QStringLiteral("Holiday Database")) > 0; }, 15000));

    LinkClient link;
    // When the calendar runs as another user the link steps are left out; the message count, the
    // running state and the file's bytes are still checked.
    const bool linked = !otherUser;
    if (linked) {
        // Date steps, each with its month query, go on behind the message.
        link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
        link.setItem(LinkNames::DateItem);
        // The message can appear before the calendar answers on the link, so connecting is tried
        // until it succeeds.
        ASSERT_TRUE(TestSupport::waitFor([&] { return link.setMode(LinkClient::Mode::Manual); }, 10000));
        for (const char *date : {"7/4/1994", "8/1/1994", "12/25/1995"}) {
            ASSERT_TRUE(link.poke(QString::fromLatin1(date)));
            EXPECT_TRUE(TestSupport::waitFor([&] { return link.caption() == QString::fromLatin1(date); }, 5000))
                << date;
        }
    }
    // The condition is never true, so this simply lets half a second pass in which a second
    // message could still turn up.
    TestSupport::waitFor([] { return false; }, 500);
    EXPECT_EQ(x.windowsTitled(QStringLiteral("Holiday Database")), 1);
    EXPECT_EQ(calendar.state(), QProcess::Running);
    // The calendar window itself is still there, under its date caption.
    if (linked) {
        EXPECT_EQ(x.windowsTitled(QStringLiteral("12/25/1995")), 1);
    }

    // The calendar is ended before the file is read again, so no late write can slip past the
    // comparison.
    calendar.kill();
    calendar.waitForFinished(5000);
    EXPECT_EQ(TestSupport::contentOf(file), before);
    // The missing-folder case names no/such/folder; the calendar must not create even the first
    // part of that path.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("no"))).exists());
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Holidays, BadDatabaseProgram, testing::ValuesIn(BadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The lock is held from before the calendar starts until after it is killed, so both its first
// query and the one after the date step meet a locked database.
TEST(LockedDatabaseProgram, ALockHeldPastTheTimeoutIsReportedOnce)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("holidays.mdb"));
    // A database in the older journal mode, which another program locks whole.
    ASSERT_EQ(HolidayDb::sqlite(file,
                                QStringLiteral("CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY, Description TEXT, "
                                               "Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT);")),
              QString());
    QProcess locker;
    locker.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    // The input channel stays open, which keeps the shell and its transaction alive. The word is
    // printed only after the lock and the insert have succeeded, so seeing it proves that the lock
    // is held.
    locker.write("BEGIN EXCLUSIVE; INSERT INTO Holidays (Description) VALUES ('pending'); SELECT 'holding';\n");
    QByteArray said;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        // Output may arrive in pieces, so it is collected across the polls before the word is
        // looked for.
        said += locker.readAllStandardOutput();
        return said.contains("holding");
    }));
    const QByteArray before = TestSupport::contentOf(file);

    const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
    TestSupport::store(QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini"),
                       QStringLiteral("[Files]\nDatabase Path=%1\n").arg(dir.path()).toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    QProcess calendar;
    calendar.setProcessEnvironment(env);
    calendar.setWorkingDirectory(QFileInfo(program).absolutePath());
    calendar.start(program, {});
    ASSERT_TRUE(TestSupport::waitFor([&] { return x.windowsTitled(QStringLiteral("Holiday Database")) > 0; }, 20000));

    LinkClient link;
    link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    link.setItem(LinkNames::DateItem);
    ASSERT_TRUE(TestSupport::waitFor([&] { return link.setMode(LinkClient::Mode::Manual); }, 10000));
    // A further date step while the lock still holds: the caption must follow and the message
    // count must stay at one.
    ASSERT_TRUE(link.poke(QStringLiteral("7/4/1994")));
    EXPECT_TRUE(TestSupport::waitFor([&] { return link.caption() == QStringLiteral("7/4/1994"); }, 5000));
    EXPECT_EQ(x.windowsTitled(QStringLiteral("Holiday Database")), 1);
    EXPECT_EQ(calendar.state(), QProcess::Running);

    calendar.kill();
    calendar.waitForFinished(5000);
    // Rolling back drops the pending row, so the file must match the bytes read while the lock was
    // held. Closing the input then lets the shell finish.
    locker.write("ROLLBACK;\n");
    locker.closeWriteChannel();
    locker.waitForFinished(5000);
    EXPECT_EQ(TestSupport::contentOf(file), before);
}

} // namespace
