// The holiday table through the record set: creating the file, the record
// operations of the schedule, databases that cannot be used, and another
// program writing at the same time.

#include "holidaydata/holiday.h"
#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/engines/postgres/postgresschema.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "common/testsupport.h"
#include "common/unwritable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Code = DatabaseStatus::Code;

class HolidayTable : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::resetProgram();
        path = dir.filePath(QStringLiteral("holidays.mdb"));
    }

    QString sql(const QString &text) { return HolidayDb::sqlite(path, text); }

    // A record set on the fixture table, ordered by date, the first row current.
    std::unique_ptr<RecordSet> fixture(const HolidayQueryState &state = {})
    {
        HolidayDb::createFixture(path);
        auto set = std::make_unique<RecordSet>();
        set->setDatabaseName(path);
        EXPECT_TRUE(RequeryHolidays(*set, state, QDate(1994, 6, 1)));
        return set;
    }

    QTemporaryDir dir;
    QString path;
};

using HolidayDb::Engine;

// The same record operations on both engines: a fresh database of its own each.
class HolidayTableOn : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override { TestSupport::resetProgram(); }

    QString sql(const QString &text) { return db.sql(text); }

    std::unique_ptr<RecordSet> fixture(const HolidayQueryState &state = {})
    {
        db.createFixture();
        auto set = db.recordSet();
        EXPECT_TRUE(RequeryHolidays(*set, state, QDate(1994, 6, 1))) << set->status().cause.toStdString();
        return set;
    }
    // The same order read whole, through the collation, by a query that is not keyed.
    QList<qint64> readWhole(const HolidayQueryState &state)
    {
        auto whole = db.recordSet();
        whole->setRecordSource(BuildHolidaySql(state, QDate(1994, 6, 1), db.engine())
                                   .replace(QStringLiteral("Select *"), QStringLiteral("Select Counter, Date")));
        EXPECT_TRUE(whole->refresh()) << whole->status().cause.toStdString();
        return HolidayDb::countersOf(*whole);
    }

    HolidayDb::TestDatabase db{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Holidays, HolidayTableOn, testing::ValuesIn(HolidayDb::BothEngines),
                         testing::PrintToStringParamName());

TEST_F(HolidayTable, AMissingOrEmptyFileIsCreatedWithTheSixFieldsInWalMode)
{
    for (const bool zeroBytes : {false, true}) {
        QFile::remove(path);
        if (zeroBytes)
            TestSupport::store(path, QByteArray());
        RecordSet set;
        set.setDatabaseName(path);
        ASSERT_TRUE(set.refresh()) << set.status().cause.toStdString();
        EXPECT_EQ(set.recordCount(), 0);
        EXPECT_TRUE(set.eof());
        EXPECT_TRUE(set.bof());
        EXPECT_EQ(set.fieldNames(), (QStringList{"Counter", "Description", "Date", "DayOff", "Recurring", "MonthDay"}));
        EXPECT_EQ(sql(QStringLiteral("PRAGMA journal_mode;")), QStringLiteral("wal"));
        EXPECT_EQ(sql(QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                     "WHERE type='index' AND tbl_name='Holidays' AND sql IS NOT NULL ORDER BY name);")),
                  QStringLiteral("HolidaysDate HolidaysMonthDay HolidaysRecurring"));
    }
}

TEST_P(HolidayTableOn, AppendStoresTheEntryWithBoundValuesAndMakesItCurrent)
{
    auto set = fixture();
    QSignalSpy moved(set.get(), &RecordSet::currentRowChanged);
    const QString tricky = QStringLiteral("O'Brien's Day'); DROP TABLE Holidays; --");
    ASSERT_TRUE(AppendHoliday(*set, {tricky, QStringLiteral("2/29/1996"), true, true}));
    EXPECT_EQ(set->absolutePosition(), set->recordCount() - 1);
    EXPECT_GE(moved.count(), 1);
    const Holiday added = set->holiday();
    EXPECT_EQ(added.Counter, 13);
    EXPECT_EQ(added.Description, tricky);
    EXPECT_EQ(added.Date, QDate(1996, 2, 29));
    EXPECT_EQ(added.MonthDay, QDate(1994, 3, 1));
    EXPECT_TRUE(added.DayOff && added.Recurring);
    EXPECT_EQ(sql(QStringLiteral(
                  "SELECT Description, Date, DayOff, Recurring, MonthDay FROM Holidays WHERE Counter = 13;")),
              tricky + QStringLiteral("|1996-02-29|-1|-1|1994-03-01"));

    // A blank date stores a row without a date (and without a month and day).
    ASSERT_TRUE(AppendHoliday(*set, {QStringLiteral("Some day"), QStringLiteral("  "), false, false}));
    EXPECT_EQ(set->field(HolidayFields::Date), QVariant());
    EXPECT_EQ(sql(QStringLiteral("SELECT CASE WHEN Date IS NULL THEN 'NULL' END, CASE WHEN MonthDay IS NULL "
                                 "THEN 'NULL' END, DayOff, Recurring FROM Holidays WHERE Counter = 14;")),
              QStringLiteral("NULL|NULL|0|0"));

    // A text that is no date stores nothing.
    EXPECT_FALSE(AppendHoliday(*set, {QStringLiteral("Never"), QStringLiteral("12/45/94"), false, false}));
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Holidays;")), QStringLiteral("14"));
    EXPECT_EQ(set->editMode(), RecordSet::EditNone);
}

TEST_P(HolidayTableOn, RequeryKeepsTheCurrentHoliday)
{
    auto set = fixture();
    ASSERT_TRUE(FindHolidayByCounter(*set, 7));
    HolidayQueryState byDescription;
    byDescription.SortBy = HolidayQueryState::ByDescription;
    ASSERT_TRUE(RequeryHolidays(*set, byDescription, QDate(1994, 6, 1)));
    EXPECT_EQ(set->counter(), 7);
    EXPECT_EQ(set->absolutePosition(), 4);

    // A holiday no longer selected: the set stays usable; an empty set has no row to return to.
    HolidayQueryState june;
    june.SelectWhich = HolidayQueryState::CurrentMonth;
    ASSERT_TRUE(RequeryHolidays(*set, june, QDate(1994, 6, 1)));
    EXPECT_TRUE(set->noMatch());
    EXPECT_EQ(set->recordCount(), 2);
    ASSERT_TRUE(RequeryHolidays(*set, june, QDate(1993, 6, 1)));
    EXPECT_EQ(set->recordCount(), 0);
    EXPECT_EQ(set->counter(), std::nullopt);
    ASSERT_TRUE(RequeryHolidays(*set, {}, QDate(1993, 6, 1)));
    EXPECT_EQ(set->counter(), 9);
}

TEST_P(HolidayTableOn, PositionOnOpen)
{
    auto set = fixture();
    // Above the 16-bit range, as the calendar now hands it over.
    ASSERT_EQ(sql(QStringLiteral(
                  "INSERT INTO Holidays VALUES (40000, 'Far Counter', '1994-08-01', 0, 0, '1994-08-01');")),
              QString());
    ASSERT_TRUE(set->refresh());

    struct Case
    {
        const char *name;
        qint64 holidayToShow;
        QDate current;
        qint64 expected;
    };
    const Case cases[] = {
        {"FirstOnOrAfterTheDate", -1, QDate(1994, 6, 16), 40000},
        {"OnTheDateItself", -1, QDate(1994, 6, 15), 5},
        {"NothingAfterTheDateGivesTheLastRow", -1, QDate(2001, 1, 1), 3},
        {"ByCounterAboveTheSixteenBitRange", 40000, QDate(1994, 1, 1), 40000},
        {"ByCounter", 7, QDate(1994, 1, 1), 7},
        {"UnknownCounterGivesTheLastRow", 123456, QDate(1994, 1, 1), 3},
    };
    for (const Case &c : cases) {
        set->moveFirst();
        PositionOnOpen(*set, c.holidayToShow, c.current);
        EXPECT_EQ(set->counter(), c.expected) << c.name;
    }

    // An empty set stays empty, with nothing current.
    HolidayQueryState none;
    none.SelectWhich = HolidayQueryState::CurrentYear;
    ASSERT_TRUE(RequeryHolidays(*set, none, QDate(1980, 1, 1)));
    PositionOnOpen(*set, -1, QDate(1980, 1, 1));
    EXPECT_FALSE(set->hasCurrentRow());
}

TEST_P(HolidayTableOn, DateEditsKeepMonthDayInStep)
{
    auto set = fixture();
    ASSERT_EQ(sql(QStringLiteral("INSERT INTO Holidays VALUES (20, 'Picnic', '1995-07-04', 0, 0, '1994-07-04');")),
              QString());
    ASSERT_TRUE(set->refresh());
    ASSERT_TRUE(FindHolidayByCounter(*set, 20));

    EXPECT_EQ(DateOfEdit(QStringLiteral("12/45/94")), std::nullopt);
    EXPECT_EQ(DateOfEdit(QString()), std::nullopt);
    const auto date = DateOfEdit(QStringLiteral("7/5/1995"));
    ASSERT_EQ(date, QDate(1995, 7, 5));
    DateEdited(*set, *date);
    EXPECT_EQ(set->editMode(), RecordSet::EditInProgress);
    // Stored when the row is left, with no store of the caller's own.
    set->moveFirst();
    EXPECT_EQ(set->editMode(), RecordSet::EditNone);
    EXPECT_EQ(sql(QStringLiteral("SELECT Date, MonthDay FROM Holidays WHERE Counter = 20;")),
              QStringLiteral("1995-07-05|1994-07-05"));
    ASSERT_TRUE(FindHolidayByCounter(*set, 20));
    EXPECT_EQ(set->dateField(HolidayFields::MonthDay), QDate(1994, 7, 5));

    // A stale MonthDay written by another program is put right; a row without a date keeps its own.
    ASSERT_EQ(sql(QStringLiteral("UPDATE Holidays SET MonthDay = '1994-01-09' WHERE Counter IN (3, 9);")), QString());
    ASSERT_TRUE(set->refresh());
    for (const qint64 counter : {3, 9}) {
        ASSERT_TRUE(FindHolidayByCounter(*set, counter));
        UpdateMonthDay(*set);
        EXPECT_TRUE(set->update());
    }
    EXPECT_EQ(sql(QStringLiteral("SELECT MonthDay FROM Holidays WHERE Counter IN (3, 9) ORDER BY Counter;")),
              QStringLiteral("1994-03-01\n1994-01-09"));
}

TEST_P(HolidayTableOn, DeleteRemovesTheCurrentHoliday)
{
    auto set = fixture();
    ASSERT_TRUE(FindHolidayByCounter(*set, 3)); // the last row
    ASSERT_TRUE(DeleteHoliday(*set));
    EXPECT_EQ(set->counter(), 10);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Holidays WHERE Counter = 3;")), QStringLiteral("0"));
    ASSERT_TRUE(FindHolidayByCounter(*set, 9)); // the first row
    ASSERT_TRUE(DeleteHoliday(*set));
    EXPECT_EQ(set->counter(), 4);
    EXPECT_EQ(set->recordCount(), 10);
}

// ---- databases that cannot be used ---------------------------------------------

struct BadCase
{
    const char *name;
    // Makes the bad database at the path; returns the path to open.
    std::function<QString(const QString &dir)> make;
    Code code;
};

QString damagedDatabase(const QString &dir, bool wal)
{
    const QString path = dir + QStringLiteral("/holidays.mdb");
    HolidayDb::sqlite(path,
                      QStringLiteral("%1 CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY, Description TEXT, "
                                     "Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT); "
                                     "CREATE INDEX HolidaysDate ON Holidays(Date); "
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Holidays (Description, Date) SELECT 'Holiday number ' || i, "
                                     "date('1994-01-01', '+' || (i % 365) || ' days') FROM n;")
                          .arg(wal ? QStringLiteral("PRAGMA journal_mode=WAL;") : QString()));
    QByteArray bytes = TestSupport::contentOf(path);
    // Every page but the first loses its header.
    for (int page = 1; page < bytes.size() / 4096; ++page)
        bytes.replace(page * 4096, 100, QByteArray(100, '\xee'));
    TestSupport::store(path, bytes);
    return path;
}

const BadCase BadCases[] = {
    {"NotAnSqliteFile",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         TestSupport::store(path, QByteArray("Standard Jet DB\0\0\0 holidays of 1994\r\n", 38).repeated(200));
         return path;
     },
     Code::NotADatabase},
    {"DamagedRollbackJournalFile", [](const QString &dir) { return damagedDatabase(dir, false); }, Code::Damaged},
    {"DamagedWalFile", [](const QString &dir) { return damagedDatabase(dir, true); }, Code::Damaged},
    {"AnotherProgramsDatabase",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         HolidayDb::sqlite(path, QStringLiteral("CREATE TABLE Stock (Item TEXT); INSERT INTO Stock VALUES ('desk');"));
         return path;
     },
     Code::NoHolidayTable},
    {"TableWithoutMonthDay",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         HolidayDb::sqlite(path,
                           QStringLiteral("CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY, Description TEXT, "
                                          "Date TEXT, DayOff INTEGER, Recurring INTEGER);"));
         return path;
     },
     Code::NoHolidayTable},
    {"FolderMissing", [](const QString &dir) { return dir + QStringLiteral("/gone/holidays.mdb"); },
     Code::FolderMissing},
    // Reads like the table, but takes no writes: refused before the file is switched to WAL.
    {"ViewNamedHolidays",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         HolidayDb::sqlite(path,
                           QStringLiteral("CREATE TABLE Days (Counter INTEGER PRIMARY KEY, Description TEXT, "
                                          "Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT); "
                                          "INSERT INTO Days (Description, Date) VALUES ('Flag Day', "
                                          "'1994-06-14'); CREATE VIEW Holidays AS SELECT * FROM Days;"));
         return path;
     },
     Code::NoHolidayTable},
    // Two rows with Counter 5 would show as one twice, and one delete would remove both.
    {"CounterNotUnique",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         HolidayDb::sqlite(path,
                           QStringLiteral("CREATE TABLE Holidays (Counter INTEGER, Description TEXT, Date TEXT, "
                                          "DayOff INTEGER, Recurring INTEGER, MonthDay TEXT); "
                                          "INSERT INTO Holidays VALUES (5, 'Flag Day', '1994-06-14', 0, 0, "
                                          "'1994-06-14'), (5, 'Midsummer', '1994-06-24', 0, 0, '1994-06-24');"));
         return path;
     },
     Code::NoHolidayTable},
    {"CounterAKeyOfText",
     [](const QString &dir) {
         const QString path = dir + QStringLiteral("/holidays.mdb");
         HolidayDb::sqlite(path,
                           QStringLiteral("CREATE TABLE Holidays (Counter TEXT PRIMARY KEY, Description TEXT, "
                                          "Date TEXT, DayOff INTEGER, Recurring INTEGER, MonthDay TEXT); "
                                          "INSERT INTO Holidays VALUES ('five', 'Flag Day', '1994-06-14', 0, 0, "
                                          "'1994-06-14');"));
         return path;
     },
     Code::NoHolidayTable},
    // A link to another user's empty file would make that file a database (as root too).
    {"LinkToAnEmptyFileOfAnotherUser",
     [](const QString &dir) {
         const QString theirs = dir + QStringLiteral("/theirs.mdb");
         TestSupport::store(theirs, QByteArray());
         if (::geteuid() == 0)
             EXPECT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
         else // nobody else's file can be made here; a folder others can write breaks the same rule
             ::chmod(QFile::encodeName(dir).constData(), 0777);
         QFile::link(theirs, dir + QStringLiteral("/holidays.mdb"));
         return dir + QStringLiteral("/holidays.mdb");
     },
     Code::Unreadable},
};

class BadDatabase : public testing::TestWithParam<BadCase>
{};

TEST_P(BadDatabase, SaysWhyAndLeavesTheFileAsItWas)
{
    TestSupport::resetProgram();
    QTemporaryDir dir;
    const BadCase &c = GetParam();
    const QString path = c.make(dir.path());
    const QByteArray before = TestSupport::contentOf(path);
    {
        RecordSet set;
        set.setDatabaseName(path);
        set.setRecordSource(HolidayQueries::MonthHolidaySql(QDate(1994, 6, 1)));
        const DatabaseStatus status = set.refresh();
        EXPECT_EQ(status.code, c.code) << status.cause.toStdString();
        EXPECT_FALSE(status.cause.isEmpty());
        EXPECT_EQ(set.recordCount(), 0);
        EXPECT_TRUE(set.eof());
        // Once more, as the next step would.
        EXPECT_EQ(set.refresh().code, c.code);
    }
    EXPECT_EQ(TestSupport::contentOf(path), before);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("gone"))).exists());
}

INSTANTIATE_TEST_SUITE_P(Holidays, BadDatabase, testing::ValuesIn(BadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file this user cannot write is read without leaving side files behind:
// read-only ones (the file's mode) would refuse every later writer.
TEST_F(HolidayTable, AReadOnlySessionLeavesNoSideFilesAndALaterWriterWorks)
{
    fixture(); // in WAL mode now; the last connection has removed its side files
    const QByteArray name = QFile::encodeName(path);
    ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
    ASSERT_TRUE(TestSupport::setUnwritable(path, true));
    {
        RecordSet reader;
        reader.setDatabaseName(path);
        reader.setRecordSource(HolidayQueries::MonthHolidaySql(QDate(1994, 1, 1)));
        ASSERT_TRUE(reader.refresh()) << reader.status().cause.toStdString();
        EXPECT_EQ(reader.recordCount(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));

    ASSERT_TRUE(TestSupport::setUnwritable(path, false));
    ASSERT_EQ(::chmod(name.constData(), 0644), 0);
    RecordSet writer;
    writer.setDatabaseName(path);
    ASSERT_TRUE(writer.refresh()) << writer.status().cause.toStdString();
    NewHolidayEntry entry;
    entry.Description = QStringLiteral("Flag Day");
    entry.Date = QStringLiteral("6/14/1994");
    EXPECT_TRUE(AppendHoliday(writer, entry)) << writer.status().cause.toStdString();
}

// ---- another program at the same time --------------------------------------------

struct ReplaceCase
{
    const char *name;
    // Puts the backup's bytes under the database's name.
    void (*restore)(const QString &backup, const QString &path);
};

class RestoredBackup : public testing::TestWithParam<ReplaceCase>
{};

// A backup put back while the calendar runs (after the schedule added a holiday
// and closed) is what the file holds afterwards: nothing the calendar's
// connections wrote to the old file is checked into it.
TEST_P(RestoredBackup, StaysAsRestoredAndWhole)
{
    TestSupport::resetProgram();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holidays.mdb"));
    const QString backup = dir.filePath(QStringLiteral("backup.mdb"));
    HolidayDb::createFixture(backup);
    ASSERT_TRUE(QFile::copy(backup, path));
    {
        RecordSet calendar;
        calendar.setDatabaseName(path);
        calendar.setRecordSource(HolidayQueries::MonthHolidaySql(QDate(1994, 1, 1)));
        ASSERT_TRUE(calendar.refresh());
        {
            RecordSet schedule;
            schedule.setDatabaseName(path);
            ASSERT_TRUE(RequeryHolidays(schedule, HolidayQueryState{}, QDate(1994, 6, 1)));
            NewHolidayEntry entry;
            entry.Description = QStringLiteral("Session Day");
            entry.Date = QStringLiteral("6/14/1994");
            ASSERT_TRUE(AppendHoliday(schedule, entry));
        }
        GetParam().restore(backup, path);
        // The next activation, then the end.
        EXPECT_TRUE(calendar.refresh()) << calendar.status().cause.toStdString();
        EXPECT_EQ(calendar.recordCount(), 1);
    }
    EXPECT_EQ(HolidayDb::sqlite(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("SELECT count(*) FROM Holidays WHERE Description = 'Session Day';")),
              QStringLiteral("0"));
    EXPECT_EQ(HolidayDb::sqlite(path, QStringLiteral("SELECT count(*) FROM Holidays;")),
              HolidayDb::sqlite(backup, QStringLiteral("SELECT count(*) FROM Holidays;")));
}

INSTANTIATE_TEST_SUITE_P(Holidays, RestoredBackup,
                         testing::Values(ReplaceCase{"Moved",
                                                     [](const QString &backup, const QString &path) {
                                                         const QString copy = backup + QStringLiteral(".copy");
                                                         ASSERT_TRUE(QFile::copy(backup, copy));
                                                         ASSERT_EQ(::rename(QFile::encodeName(copy).constData(),
                                                                            QFile::encodeName(path).constData()),
                                                                   0);
                                                     }},
                                         ReplaceCase{"CopiedOver",
                                                     [](const QString &backup, const QString &path) {
                                                         TestSupport::store(path, TestSupport::contentOf(backup));
                                                     }}),
                         [](const auto &info) { return std::string(info.param.name); });

// The file removed under the open schedule: an add fails and says so, and
// nothing appears in the folder.
TEST_F(HolidayTable, AnAddIntoARemovedFileFailsAndSaysSo)
{
    auto set = fixture();
    for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + side);
    NewHolidayEntry entry;
    entry.Description = QStringLiteral("Lost Day");
    entry.Date = QStringLiteral("6/14/1994");
    const DatabaseStatus status = AppendHoliday(*set, entry);
    EXPECT_FALSE(status);
    EXPECT_TRUE(status.cause.contains(QStringLiteral("removed"))) << status.cause.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The sqlite3 shell holding a transaction open until told to end it.
class ShellHoldingALock
{
public:
    // `then` follows at once; without it the shell waits for end().
    ShellHoldingALock(const QString &path, const QString &begin, const QString &then = QString())
    {
        m_shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
        m_shell.write((begin + QStringLiteral("\nSELECT 'holding';\n")).toUtf8());
        if (!then.isEmpty()) {
            m_shell.write((then + QStringLiteral("\n")).toUtf8());
            m_shell.closeWriteChannel();
        }
        m_holding = m_shell.waitForStarted(5000) && TestSupport::waitFor([this] {
                        m_output += m_shell.readAllStandardOutput();
                        return m_output.contains("holding");
                    });
    }
    ~ShellHoldingALock() { end(); }

    [[nodiscard]] bool holding() const { return m_holding; }
    void end(const QString &last = QStringLiteral("COMMIT;"))
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        if (m_shell.isWritable())
            m_shell.write((last + QStringLiteral("\n")).toUtf8());
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(10000);
    }

private:
    QProcess m_shell;
    QByteArray m_output;
    bool m_holding = false;
};

TEST_P(HolidayTableOn, AnotherProgramsHolidayShowsAfterTheNextRefresh)
{
    HolidayQueryState june;
    june.SelectWhich = HolidayQueryState::CurrentMonth;
    auto set = fixture(june);
    EXPECT_EQ(HolidayDb::countersOf(*set), (QList<qint64>{5, 6}));
    ASSERT_EQ(sql(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                                 "VALUES ('Shell Day', '1994-06-20', 0, 0, '1994-06-20');")),
              QString());
    EXPECT_EQ(set->recordCount(), 2);
    ASSERT_TRUE(set->refresh());
    EXPECT_EQ(HolidayDb::countersOf(*set), (QList<qint64>{5, 6, 13}));
}

TEST_F(HolidayTable, BothProgramsWritingLoseNothing)
{
    auto set = fixture();
    // The shell writes and keeps its transaction open for a second; our add
    // waits for it in the busy timeout, then stores its own.
    ShellHoldingALock shell(path,
                            QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Holidays (Description, Date) "
                                           "VALUES ('From the shell', '1994-09-01');"),
                            QStringLiteral(".shell sleep 1\nCOMMIT;"));
    ASSERT_TRUE(shell.holding());
    ASSERT_TRUE(AppendHoliday(*set, {QStringLiteral("From the calendar"), QStringLiteral("9/2/1994"), false, false}))
        << set->status().cause.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT group_concat(Description, ' + ') FROM (SELECT Description FROM Holidays "
                                 "WHERE Counter > 12 ORDER BY Counter);")),
              QStringLiteral("From the shell + From the calendar"));
}

TEST_F(HolidayTable, ALockHeldPastTheTimeoutIsReported)
{
    auto set = fixture();
    ShellHoldingALock shell(path, QStringLiteral("BEGIN IMMEDIATE; DELETE FROM Holidays WHERE Counter = 1;"));
    ASSERT_TRUE(shell.holding());
    QElapsedTimer waited;
    waited.start();
    const DatabaseStatus status = AppendHoliday(*set, {QStringLiteral("Blocked"), QString(), false, false});
    EXPECT_EQ(status.code, Code::Locked) << status.cause.toStdString();
    EXPECT_GE(waited.elapsed(), SqliteEngine::BusyTimeoutMs - 500);
    // Readers are not held up by a writer.
    EXPECT_TRUE(set->refresh());
    EXPECT_EQ(set->recordCount(), 12);
    shell.end(QStringLiteral("ROLLBACK;"));
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM Holidays;")), QStringLiteral("12"));
}

// A selection larger than the rows the schedule keeps at once: every row reads
// as the sqlite3 shell reads it, wherever the reads jump, and a search by date
// finds the row a plain scan of the set would.
TEST_F(HolidayTable, ALargeSelectionReadsEveryRowAsTheShellDoes)
{
    HolidayDb::createFixture(path);
    // The fixture's one day with two holidays is ordered by the locale, not by the shell.
    ASSERT_EQ(sql(QStringLiteral("DELETE FROM Holidays WHERE Counter = 6; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                 "SELECT i + 1 FROM n WHERE i < 3000) "
                                 "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                                 "SELECT 'Day ' || i, date('2000-01-01', '+' || ((i * 7) % 3001) || ' days'), "
                                 "0, 0, NULL FROM n;")),
              QString());
    const QStringList expected = sql(QStringLiteral(
                                         "SELECT Counter || ' ' || ifnull(Date, '-') FROM Holidays ORDER BY Date DESC, "
                                         "Description;"))
                                     .split(QLatin1Char('\n'));
    RecordSet set;
    set.setDatabaseName(path);
    HolidayQueryState state;
    state.SortDescending = true;
    ASSERT_TRUE(RequeryHolidays(set, state, QDate(1994, 6, 1)));
    ASSERT_EQ(set.recordCount(), expected.size());
    auto rowText = [&set](int row) {
        const QVariant date = set.fieldAt(row, HolidayFields::Date);
        return QString::number(set.fieldAt(row, HolidayFields::Counter).toLongLong()) + QLatin1Char(' ')
            + (date.isNull() ? QStringLiteral("-") : SqliteEngine::isoText(date.toDate()));
    };
    for (const int row : {int(expected.size()) - 1, 0, 1500, 63, 64, int(expected.size()) - 65})
        EXPECT_EQ(rowText(row).toStdString(), expected[row].toStdString()) << row;
    for (int row = int(expected.size()) - 1; row >= 0; --row)
        ASSERT_EQ(rowText(row).toStdString(), expected[row].toStdString()) << row;

    const QString firstOnOrBefore = sql(
        QStringLiteral("SELECT Counter FROM Holidays WHERE Date <= '2003-03-01' ORDER BY Date DESC, Description "
                       "LIMIT 1;"));
    ASSERT_TRUE(set.findFirst({HolidayFields::Date, Criterion::Comparison::LessOrEqual, QDate(2003, 3, 1)}));
    EXPECT_EQ(QString::number(*set.counter()), firstOnOrBefore);
    // The rows around a found one are read by seeks from it: they are the shell's too.
    const int found = set.absolutePosition();
    for (int row = std::max(0, found - 300); row < std::min(int(expected.size()), found + 300); ++row)
        ASSERT_EQ(rowText(row).toStdString(), expected[row].toStdString()) << row;
    EXPECT_FALSE(set.findFirst({HolidayFields::Date, Criterion::Comparison::Greater, QDate(2999, 1, 1)}));
    EXPECT_TRUE(set.noMatch());
    EXPECT_EQ(QString::number(*set.counter()), firstOnOrBefore);

    // The description order over many windows, found by Counter in the middle,
    // equals the same order read whole through the collation.
    HolidayQueryState byDescription;
    byDescription.SortBy = HolidayQueryState::ByDescription;
    byDescription.SortDescending = true;
    RecordSet whole;
    whole.setDatabaseName(path);
    whole.setRecordSource(BuildHolidaySql(byDescription, QDate(1994, 6, 1))
                              .replace(QStringLiteral("Select *"), QStringLiteral("Select Counter, Date")));
    ASSERT_TRUE(whole.refresh());
    const QList<qint64> wholeOrder = HolidayDb::countersOf(whole);
    ASSERT_TRUE(RequeryHolidays(set, byDescription, QDate(1994, 6, 1)));
    const qint64 middle = wholeOrder[1700];
    ASSERT_TRUE(FindHolidayByCounter(set, middle));
    EXPECT_EQ(set.absolutePosition(), 1700);
    EXPECT_EQ(HolidayDb::countersOf(set), wholeOrder);
}

// The schedule's description keys and their triggers: the sqlite3 shell, which
// has none of our functions, goes on writing every way, and the order follows.
TEST_F(HolidayTable, TheShellWritesFreelyAndTheDescriptionOrderFollows)
{
    HolidayQueryState byDescription;
    byDescription.SortBy = HolidayQueryState::ByDescription;
    auto set = fixture(byDescription);
    ASSERT_EQ(set->recordCount(), 12);
    ASSERT_EQ(sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Aaron Day', '1994-03-03');"
                                 "UPDATE Holidays SET Description = 'Zulu Day' WHERE Counter = 5;"
                                 "UPDATE OR FAIL Holidays SET Description = 'Again' WHERE Counter = 5;"
                                 "INSERT OR FAIL INTO Holidays (Description, Date) VALUES ('zebra', NULL);"
                                 "UPDATE OR ROLLBACK Holidays SET Description = 'Yak Day' WHERE Counter = 14;"
                                 "DELETE FROM Holidays WHERE Counter = 6;"
                                 "REPLACE INTO Holidays (Counter, Description) VALUES (7, 'Baker Day');")),
              QString());
    ASSERT_TRUE(RequeryHolidays(*set, byDescription, QDate(1994, 6, 1)));
    RecordSet whole;
    whole.setDatabaseName(path);
    whole.setRecordSource(BuildHolidaySql(byDescription, QDate(1994, 6, 1))
                              .replace(QStringLiteral("Select *"), QStringLiteral("Select Counter, Date")));
    ASSERT_TRUE(whole.refresh());
    EXPECT_EQ(HolidayDb::countersOf(*set), HolidayDb::countersOf(whole));
    EXPECT_EQ(HolidayDb::countersOf(*set).first(), 13); // Aaron Day
    EXPECT_EQ(set->recordCount(), 13);
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM HolidaySortPending;")), QStringLiteral("0"));
}

// Another program deletes holidays after the schedule read its selection but
// before their rows were shown: they read as their Counter alone, the rest as
// they are, and a change to a deleted one is refused.
TEST_P(HolidayTableOn, RowsDeletedByAnotherProgramBeforeTheyAreReadShowNothingElse)
{
    auto set = fixture();
    const QList<qint64> counters = HolidayDb::countersOf(*set);
    ASSERT_EQ(counters.size(), 12);
    const int gone = int(counters.indexOf(7));
    ASSERT_EQ(sql(QStringLiteral("DELETE FROM Holidays WHERE Counter IN (7, 12);")), QString());
    for (int row = 0; row < set->recordCount(); ++row) {
        const qint64 counter = set->fieldAt(row, HolidayFields::Counter).toLongLong();
        EXPECT_EQ(counter, counters[row]);
        if (counter == 7 || counter == 12) {
            EXPECT_TRUE(set->fieldAt(row, HolidayFields::Description).isNull()) << counter;
            EXPECT_TRUE(set->fieldAt(row, HolidayFields::Date).isNull()) << counter;
        } else {
            EXPECT_FALSE(set->fieldAt(row, HolidayFields::Description).isNull()) << counter;
        }
    }
    set->moveTo(gone);
    EXPECT_EQ(set->holiday().Counter, 7);
    set->edit();
    set->setField(HolidayFields::Description, QStringLiteral("Christmas"));
    EXPECT_FALSE(set->update());
    set->cancelUpdate();
    ASSERT_TRUE(set->refresh());
    EXPECT_EQ(set->recordCount(), 10);
    EXPECT_FALSE(HolidayDb::countersOf(*set).contains(7));
}

// The schedule's description order sorts by collation keys; it must be the
// order of the collation itself, which the calendar's other reads use.
TEST_F(HolidayTable, TheDescriptionOrderIsTheCollationsOrder)
{
    HolidayDb::createFixture(path);
    const QString insert = QString::fromUtf8(
                               "INSERT INTO Holidays (Description, Date) VALUES "
                               "('abc', '2001-01-01'), ('ABC', '2000-01-01'), ('Abc-Day', '2001-01-02'), "
                               "('abc day', '2001-01-03'), ('Äbc', '2001-01-04'), ('abd', '2001-01-05'), "
                               "('10 Days', '2001-01-06'), ('9 Days', '2001-01-07'), ('', '2001-01-08'), "
                               "(NULL, '2001-01-09'), ('Zoë', '2001-01-10'), ('zoe', '2001-01-11'), "
                               "('Łódź Day', '2001-01-12'), ('Lodz Day', '2001-01-13'), ('東京', '2001-01-14'), "
                               "('ß day', '2001-01-16'), ('ss day', '2001-01-17'), ('")
        + QString(300, QLatin1Char('x'))
        + QStringLiteral("', '2001-01-15'), (42, '2001-01-18'), ('abc', NULL), ('abc', 20010101), "
                         "('zoe', '2001-01-11 08:00');");
    ASSERT_EQ(sql(insert), QString());
    // With the keys stored, and with every key missing: the rows are then
    // sorted in memory while a thread of their own makes the keys.
    const int inlineLimit = SqliteEngine::InlineKeyLimit;
    for (const bool keysMissing : {false, true}) {
        SqliteEngine::InlineKeyLimit = keysMissing ? 0 : inlineLimit;
        for (const int sortBy : {int(HolidayQueryState::ByDescription), int(HolidayQueryState::ByRecurring)}) {
            for (const bool descending : {false, true}) {
                if (keysMissing) {
                    ASSERT_EQ(sql(QStringLiteral("DELETE FROM HolidaySortKeyInfo;")), QString());
                }
                HolidayQueryState state;
                state.SortBy = sortBy;
                state.SortDescending = descending;
                RecordSet keyed;
                keyed.setDatabaseName(path);
                ASSERT_TRUE(RequeryHolidays(keyed, state, QDate(1994, 6, 1)));
                // The same order read whole, through the collation.
                RecordSet whole;
                whole.setDatabaseName(path);
                whole.setRecordSource(BuildHolidaySql(state, QDate(1994, 6, 1))
                                          .replace(QStringLiteral("Select *"), QStringLiteral("Select Counter, Date")));
                ASSERT_TRUE(whole.refresh());
                EXPECT_EQ(HolidayDb::countersOf(keyed), HolidayDb::countersOf(whole))
                    << sortBy << descending << keysMissing;
                SqliteEngine::waitForSortKeys();
                EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM HolidaySortPending;")), QStringLiteral("0"));
                EXPECT_EQ(sql(QStringLiteral(
                              "SELECT count(*) = (SELECT count(*) FROM Holidays) FROM HolidaySortKeys;")),
                          QStringLiteral("1"));
                // The keys made meanwhile give the same order.
                ASSERT_TRUE(RequeryHolidays(keyed, state, QDate(1994, 6, 1)));
                EXPECT_EQ(HolidayDb::countersOf(keyed), HolidayDb::countersOf(whole))
                    << sortBy << descending << keysMissing;
            }
        }
    }
    SqliteEngine::InlineKeyLimit = inlineLimit;
}

// Without stored keys the schedule ranks only the rows around what it shows,
// by a pass over the table, and reads the rest as it is asked for: every
// position must still be that of the order read whole, however the rows are
// reached, over ties, empty and differently cased texts in both directions.
TEST_F(HolidayTable, ADescriptionOrderWithoutKeysIsTheWholeOrderAtEveryPosition)
{
    HolidayDb::createFixture(path);
    // 1,500 rows, far more than one window of ranked rows: 20 texts in two
    // cases, every 37th empty, every 11th without a date.
    ASSERT_EQ(sql(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                  "INSERT INTO Holidays (Description, Date, DayOff, Recurring) SELECT "
                  "CASE WHEN i % 37 = 0 THEN NULL WHEN i % 2 THEN 'Day ' || (i % 20) ELSE 'day ' || (i % 20) END, "
                  "CASE WHEN i % 11 = 0 THEN NULL ELSE date('2000-01-01', '+' || (i % 50) || ' days') END, "
                  "CASE WHEN i % 3 = 0 THEN -1 ELSE 0 END, CASE WHEN i % 5 = 0 THEN -1 ELSE 0 END FROM n;")),
              QString());
    // Counters far apart, over most of 64 bits: the pass reads them in ranges.
    ASSERT_EQ(sql(QStringLiteral(
                  "UPDATE Holidays SET Counter = -2305843009213693952 WHERE Counter = 7; "
                  "UPDATE Holidays SET Counter = 4611686018427387904 WHERE Counter = 8; "
                  "UPDATE Holidays SET Counter = Counter * 1000003 WHERE Counter BETWEEN 900 AND 1000;")),
              QString());
    // Up from the end: the last row, the first, then every row from the end
    // up (Ctrl+End, Ctrl+Home, then back up from the bottom).
    enum Reach { FromTheTop, LastRowFirst, BackFromTheMiddle, EndFromTheMiddle, UpFromTheEnd };
    struct Case
    {
        const char *name;
        int sortBy;
        bool descending;
        bool daysOffOnly;
        Reach reach;
    };
    // clang-format off
    const Case cases[] = {
        {"description, from the top",            HolidayQueryState::ByDescription, false, false, FromTheTop},
        {"description down, last row first",     HolidayQueryState::ByDescription, true,  false, LastRowFirst},
        {"description, back from the middle",    HolidayQueryState::ByDescription, false, false, BackFromTheMiddle},
        {"description down, from the middle",    HolidayQueryState::ByDescription, true,  false, BackFromTheMiddle},
        {"recurring, last row first",            HolidayQueryState::ByRecurring,   false, false, LastRowFirst},
        {"recurring down, from the middle",      HolidayQueryState::ByRecurring,   true,  false, BackFromTheMiddle},
        {"description, up from the end",         HolidayQueryState::ByDescription, false, false, UpFromTheEnd},
        {"recurring, the end from the middle",   HolidayQueryState::ByRecurring,   false, false, EndFromTheMiddle},
        {"days off, last row first",             HolidayQueryState::ByDescription, false, true,  LastRowFirst},
        {"days off down, the end from the middle", HolidayQueryState::ByDescription, true, true, EndFromTheMiddle},
    };
    // clang-format on
    {
        // The schedule's first description sort makes its key tables.
        HolidayQueryState state;
        state.SortBy = HolidayQueryState::ByDescription;
        RecordSet first;
        first.setDatabaseName(path);
        ASSERT_TRUE(RequeryHolidays(first, state, QDate(1994, 6, 1)));
    }
    const int inlineLimit = SqliteEngine::InlineKeyLimit;
    SqliteEngine::InlineKeyLimit = 0;
    for (const Case &c : cases) {
        SqliteEngine::waitForSortKeys();
        ASSERT_EQ(sql(QStringLiteral("DELETE FROM HolidaySortKeyInfo;")), QString()) << c.name;
        HolidayQueryState state;
        state.SortBy = c.sortBy;
        state.SortDescending = c.descending;
        state.DaysOffOnly = c.daysOffOnly;
        // The same order read whole, through the collation; Counter breaks the
        // ties, as in every read of the schedule.
        RecordSet whole;
        whole.setDatabaseName(path);
        whole.setRecordSource(BuildHolidaySql(state, QDate(1994, 6, 1))
                                  .replace(QStringLiteral("Select *"), QStringLiteral("Select Counter, Date"))
                              + QStringLiteral(", Counter"));
        ASSERT_TRUE(whole.refresh()) << c.name;
        const QList<qint64> expected = HolidayDb::countersOf(whole);

        RecordSet keyed;
        keyed.setDatabaseName(path);
        const int middle = int(expected.size()) * 2 / 3;
        const bool fromTheMiddle = c.reach == BackFromTheMiddle || c.reach == EndFromTheMiddle;
        if (fromTheMiddle) {
            // The schedule's re-query returns to the current holiday.
            keyed.setRecordSource(QStringLiteral("Holidays"));
            ASSERT_TRUE(keyed.refresh());
            ASSERT_TRUE(FindHolidayByCounter(keyed, expected[middle]));
        }
        ASSERT_TRUE(RequeryHolidays(keyed, state, QDate(1994, 6, 1))) << c.name;
        ASSERT_EQ(keyed.recordCount(), expected.size()) << c.name;
        QList<qint64> seen(expected.size());
        auto at = [&](int row) { return keyed.fieldAt(row, HolidayFields::Counter).toLongLong(); };
        const int last = int(expected.size()) - 1;
        if (fromTheMiddle) {
            EXPECT_EQ(keyed.absolutePosition(), middle) << c.name;
        }
        if (c.reach == BackFromTheMiddle) {
            for (int row = middle; row >= 0; --row)
                seen[row] = at(row);
            for (int row = middle + 1; row <= last; ++row)
                seen[row] = at(row);
        } else if (c.reach == UpFromTheEnd) {
            EXPECT_EQ(at(last), expected.back()) << c.name;
            EXPECT_EQ(at(0), expected.front()) << c.name;
            for (int row = last; row >= 0; --row)
                seen[row] = at(row);
        } else {
            if (c.reach == LastRowFirst || c.reach == EndFromTheMiddle) {
                EXPECT_EQ(at(last), expected.back()) << c.name;
            }
            for (int row = 0; row <= last; ++row)
                seen[row] = at(row);
        }
        EXPECT_EQ(seen, expected) << c.name;
    }
    SqliteEngine::waitForSortKeys();
    SqliteEngine::InlineKeyLimit = inlineLimit;
}

// The server's description order is SQLite's, over the same rows.
TEST_P(HolidayTableOn, DescriptionOrdersAreSqlitesOrders)
{
    db.createFixture();
    const QString insert = QString::fromUtf8(
                               "INSERT INTO Holidays (Description, Date) VALUES "
                               "('abc', '2001-01-01'), ('ABC', '2000-01-01'), ('Abc-Day', '2001-01-02'), "
                               "('abc day', '2001-01-03'), ('Äbc', '2001-01-04'), ('abd', '2001-01-05'), "
                               "('10 Days', '2001-01-06'), ('9 Days', '2001-01-07'), ('', '2001-01-08'), "
                               "(NULL, '2001-01-09'), ('Zoë', '2001-01-10'), ('zoe', '2001-01-11'), "
                               "('Łódź Day', '2001-01-12'), ('Lodz Day', '2001-01-13'), ('東京', '2001-01-14'), "
                               "('ß day', '2001-01-16'), ('ss day', '2001-01-17'), ('abc', NULL), ('")
        + QString(300, QLatin1Char('x')) + QStringLiteral("', '2001-01-15');");
    ASSERT_EQ(sql(insert), QString());
    HolidayDb::TestDatabase reference(Engine::Sqlite);
    reference.createFixture();
    ASSERT_EQ(reference.sql(insert), QString());
    for (const int sortBy : {int(HolidayQueryState::ByDescription), int(HolidayQueryState::ByRecurring),
                             int(HolidayQueryState::ByDate), int(HolidayQueryState::ByMonthDay)}) {
        for (const bool descending : {false, true}) {
            HolidayQueryState state;
            state.SortBy = sortBy;
            state.SortDescending = descending;
            RecordSet keyed(db.engine());
            keyed.setDatabaseName(db.name());
            ASSERT_TRUE(RequeryHolidays(keyed, state, QDate(1994, 6, 1)));
            // The same order read whole, and SQLite's order of the same rows.
            EXPECT_EQ(HolidayDb::countersOf(keyed), readWhole(state)) << sortBy << descending;
            RecordSet onSqlite(reference.engine());
            onSqlite.setDatabaseName(reference.name());
            ASSERT_TRUE(RequeryHolidays(onSqlite, state, QDate(1994, 6, 1)));
            EXPECT_EQ(HolidayDb::countersOf(keyed), HolidayDb::countersOf(onSqlite)) << sortBy << descending;
        }
    }
}

// Another program may store yes as any non-zero value: 1 sorts with -1.
TEST_P(HolidayTableOn, YesStoredAsOneSortsWithTheOtherYeses)
{
    db.createFixture();
    ASSERT_EQ(sql(QStringLiteral("UPDATE Holidays SET DayOff = 1, Recurring = 1 WHERE Counter IN (2, 6);")), QString());
    for (const int sortBy : {int(HolidayQueryState::ByDayOff), int(HolidayQueryState::ByRecurring)}) {
        for (const bool descending : {false, true}) {
            const QString field = sortBy == HolidayQueryState::ByDayOff ? HolidayFields::DayOff
                                                                        : HolidayFields::Recurring;
            HolidayQueryState state;
            state.SortBy = sortBy;
            state.SortDescending = descending;
            RecordSet set(db.engine());
            set.setDatabaseName(db.name());
            ASSERT_TRUE(RequeryHolidays(set, state, QDate(1994, 6, 1)));
            QString flags;
            for (int row = 0; row < set.recordCount(); ++row)
                flags += set.fieldAt(row, field).toBool() ? QLatin1Char('Y') : QLatin1Char('n');
            const int yes = int(flags.count(QLatin1Char('Y')));
            const QString grouped = descending ? QString(12 - yes, QLatin1Char('n')) + QString(yes, QLatin1Char('Y'))
                                               : QString(yes, QLatin1Char('Y')) + QString(12 - yes, QLatin1Char('n'));
            EXPECT_EQ(flags.toStdString(), grouped.toStdString()) << field.toStdString() << descending;
        }
    }
}

// Without a language (the C and POSIX locales) text sorts by the Unicode
// collation algorithm's root order, as people read it, not by code points.
TEST_F(HolidayTable, TheCLocaleSortsDescriptionsByTheRootCollation)
{
    HolidayDb::createFixture(path);
    ASSERT_EQ(sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Xmas Eve', '1994-12-24');")),
              QString());
    auto countersIn = [this](const QLocale &locale, int sortBy) {
        QLocale::setDefault(locale);
        RecordSet set;
        set.setDatabaseName(path);
        HolidayQueryState state;
        state.SortBy = sortBy;
        EXPECT_TRUE(RequeryHolidays(set, state, QDate(1994, 6, 1)));
        return HolidayDb::countersOf(set);
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const int sortBy : {int(HolidayQueryState::ByDescription), int(HolidayQueryState::ByDate)}) {
        const QList<qint64> inC = countersIn(QLocale::c(), sortBy);
        const QList<qint64> inEnglish = countersIn(english, sortBy);
        EXPECT_LT(inC.indexOf(5), inC.indexOf(6)) << "Ärzte Day before Board Meeting, " << sortBy;
        EXPECT_EQ(inC, inEnglish) << sortBy;
    }
    QLocale::setDefault(english);
}

} // namespace

namespace {

// Ties in every term, empty descriptions and dates, and descriptions that differ by case only.
void fillTies(const HolidayDb::TestDatabase &db, int rows)
{
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring) SELECT CASE WHEN "
                                    "i % 97 = 0 THEN NULL WHEN i % 13 = 0 THEN 'day ' || (i % 7) ELSE 'Day ' || (i % "
                                    "50) END, CASE WHEN i % 89 = 0 THEN NULL ELSE date '1995-01-01' + (i % 3000) END, "
                                    "0, 0 FROM generate_series(1, %1) i; ANALYZE Holidays;")
                         .arg(rows)),
              QString());
}

// The schedule's order as the server gives it whole, through psql.
QList<qint64> serverOrder(const HolidayDb::TestDatabase &db, const HolidayQueryState &state)
{
    QList<qint64> order;
    const QString text = BuildHolidaySql(state, QDate(1994, 6, 1), db.engine())
                             .replace(QStringLiteral("Select *"), QStringLiteral("Select Counter"));
    for (const QString &line : db.sql(text).split(QLatin1Char('\n')))
        order << line.toLongLong();
    return order;
}

} // namespace

// A selection larger than the server counts exactly, read a window at a time by
// the sort key: every row in the server's own order from either end, and the
// rows around a found one, in each sort and direction.
TEST(ServerKeyset, EveryRowInTheServersOrderFromEitherEndAndAroundAFoundRow)
{
    TestSupport::resetProgram();
    HolidayDb::TestDatabase db(Engine::Postgres);
    db.createFixture();
    // As an office runs it: its description index gives the server the statistics of the sort key.
    {
        QSqlDatabase setup = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("setup"));
        const auto &server = static_cast<const PostgresEngine &>(db.engine());
        ASSERT_TRUE(server.connect(setup));
        ASSERT_TRUE(PostgresSchema::setUp(server, setup, {}).status);
        setup.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    fillTies(db, 25000);
    struct Case
    {
        int sortBy;
        bool descending;
    };
    const Case cases[] = {{HolidayQueryState::ByDate, false},
                          {HolidayQueryState::ByDate, true},
                          {HolidayQueryState::ByDescription, false},
                          {HolidayQueryState::ByDescription, true}};
    for (const Case &c : cases) {
        HolidayQueryState state;
        state.SortBy = c.sortBy;
        state.SortDescending = c.descending;
        const QList<qint64> expected = serverOrder(db, state);
        ASSERT_EQ(expected.size(), 25012);
        const auto counterAt = [](const RecordSet &set, int row) {
            return set.fieldAt(row, HolidayFields::Counter).toLongLong();
        };
        auto forward = db.recordSet();
        ASSERT_TRUE(RequeryHolidays(*forward, state, QDate(1994, 6, 1)));
        ASSERT_EQ(forward->recordCount(), expected.size()) << "every row, to the last, within reach";
        for (int row = 0; row < expected.size(); ++row)
            ASSERT_EQ(counterAt(*forward, row), expected[row]) << c.sortBy << c.descending << " row " << row;
        auto backward = db.recordSet();
        ASSERT_TRUE(RequeryHolidays(*backward, state, QDate(1994, 6, 1)));
        for (int row = int(expected.size()) - 1; row >= 0; --row)
            ASSERT_EQ(counterAt(*backward, row), expected[row]) << c.sortBy << c.descending << " row " << row;

        auto around = db.recordSet();
        ASSERT_TRUE(RequeryHolidays(*around, state, QDate(1994, 6, 1)));
        const qint64 wanted = expected[int(expected.size()) * 2 / 5];
        ASSERT_TRUE(FindHolidayByCounter(*around, wanted));
        const int at = around->absolutePosition();
        const int exact = int(expected.indexOf(wanted));
        EXPECT_EQ(at, exact) << "the found row's place";
        // Outwards from it, as the grid scrolls from the current row.
        for (const int step : {1, -1}) {
            for (int row = at; row >= 0 && row < around->recordCount() && std::abs(row - at) < 600; row += step) {
                const int inOrder = exact + row - at;
                if (inOrder >= 0 && inOrder < expected.size()) {
                    ASSERT_EQ(counterAt(*around, row), expected[inOrder]) << c.sortBy << c.descending << " row " << row;
                }
            }
        }
    }
}

// Another user deletes the rows at the edge of what the schedule has read and
// just past it: the next rows follow the last one still there, none repeated
// or left out.
TEST(ServerKeyset, RowsDeletedByAnotherUserAtTheEdgeOfWhatWasReadArePassedOver)
{
    TestSupport::resetProgram();
    HolidayDb::TestDatabase db(Engine::Postgres);
    db.createFixture();
    fillTies(db, 1000);
    HolidayQueryState state;
    const QList<qint64> before = serverOrder(db, state);
    auto set = db.recordSet();
    ASSERT_TRUE(RequeryHolidays(*set, state, QDate(1994, 6, 1)));
    set->moveTo(255);
    ASSERT_EQ(*set->counter(), before[255]);
    QStringList gone;
    for (const int row : {254, 255, 256, 257})
        gone << QString::number(before[row]);
    ASSERT_EQ(db.sql(QStringLiteral("DELETE FROM Holidays WHERE Counter IN (%1)").arg(gone.join(QLatin1Char(',')))),
              QString());
    const QList<qint64> after = serverOrder(db, state);
    const int from = int(after.indexOf(before[253])) + 1;
    for (int row = 256; row < 256 + 400; ++row)
        ASSERT_EQ(set->fieldAt(row, HolidayFields::Counter).toLongLong(), after[from + row - 256]) << row;
    // The deleted rows read before show their Counter only.
    EXPECT_TRUE(set->fieldAt(254, HolidayFields::Description).isNull());
    set->movePrevious();
    EXPECT_EQ(set->holiday().Counter, before[254]);
}

// The schedule's set keeps its server connection for the next one, which then
// needs no login; a kept connection the server has ended since is made again
// quietly; a set that does not keep its connection never takes one kept.
TEST(ServerKeyset, TheScheduleOpenedAgainTakesTheConnectionItKept)
{
    TestSupport::resetProgram();
    HolidayDb::TestDatabase db(Engine::Postgres);
    db.createFixture();
    const QString backends = QStringLiteral("SELECT coalesce(string_agg(pid::text, ',' ORDER BY pid), '') FROM "
                                            "pg_stat_activity WHERE datname = current_database() AND pid <> "
                                            "pg_backend_pid()");
    const auto open = [&db](bool keeps) {
        auto set = db.recordSet();
        if (keeps)
            set->keepServerConnection();
        EXPECT_TRUE(RequeryHolidays(*set, {}, QDate(1994, 6, 1))) << set->status().cause.toStdString();
        EXPECT_EQ(set->recordCount(), 12);
        return set;
    };
    open(true).reset();
    const QString kept = db.sql(backends);
    ASSERT_FALSE(kept.isEmpty());
    ASSERT_FALSE(kept.contains(QLatin1Char(','))) << "one connection, kept";
    {
        auto plain = open(false);
        EXPECT_NE(db.sql(backends), kept) << "a set that keeps none logs in itself";
    }
    {
        auto again = open(true);
        EXPECT_EQ(db.sql(backends), kept) << "no new login";
    }
    ASSERT_EQ(db.sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(kept)), QStringLiteral("t"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return db.sql(backends).isEmpty(); }, 5000));
    auto after = open(true);
    const QString renewed = db.sql(backends);
    EXPECT_FALSE(renewed.isEmpty());
    EXPECT_NE(renewed, kept);
}

// The schedule's own Delete, Add and edit on a server, which holds no snapshot:
// the rows read after them still show each holiday once, a deleted one nowhere,
// an added one at the end and an edited one where it was, and a found row
// where it is shown.
TEST(ServerKeyset, TheSetsOwnWritesShowEveryOtherRowOnceInItsPlace)
{
    TestSupport::resetProgram();
    HolidayDb::TestDatabase db(Engine::Postgres);
    db.createFixture();
    fillTies(db, 1000);
    const HolidayQueryState state;
    const auto rowsOf = [](const RecordSet &set) {
        QList<qint64> rows;
        for (int row = 0; row < set.recordCount(); ++row)
            rows << set.fieldAt(row, HolidayFields::Counter).toLongLong();
        return rows;
    };
    {
        auto set = db.recordSet();
        ASSERT_TRUE(RequeryHolidays(*set, state, QDate(1994, 6, 1)));
        set->moveTo(10);
        ASSERT_TRUE(DeleteHoliday(*set));
        const QList<qint64> after = serverOrder(db, state);
        ASSERT_TRUE(FindHolidayByCounter(*set, after[600]));
        EXPECT_EQ(set->absolutePosition(), 600);
        EXPECT_EQ(rowsOf(*set), after);
    }
    {
        auto set = db.recordSet();
        ASSERT_TRUE(RequeryHolidays(*set, state, QDate(1994, 6, 1)));
        QList<qint64> expected = serverOrder(db, state);
        ASSERT_TRUE(AppendHoliday(*set, {QStringLiteral("Added"), QStringLiteral("3/15/1996"), false, false}));
        expected << set->holiday().Counter;
        ASSERT_TRUE(FindHolidayByCounter(*set, expected[700]));
        EXPECT_EQ(set->absolutePosition(), 700);
        EXPECT_EQ(rowsOf(*set), expected);
    }
    // An edit that moves the row in the order: it stays where it was read.
    {
        auto set = db.recordSet();
        ASSERT_TRUE(RequeryHolidays(*set, state, QDate(1994, 6, 1)));
        QList<qint64> expected = serverOrder(db, state);
        set->moveTo(20);
        DateEdited(*set, QDate(1996, 3, 15));
        ASSERT_TRUE(set->update());
        ASSERT_TRUE(FindHolidayByCounter(*set, expected[20]));
        EXPECT_EQ(set->absolutePosition(), 20);
        // A later row has that date too: the edited one, shown first, is found first.
        ASSERT_TRUE(set->findFirst({HolidayFields::Date, Criterion::Comparison::Equal, QDate(1996, 3, 15)}));
        EXPECT_EQ(set->absolutePosition(), 20);
        ASSERT_TRUE(FindHolidayByCounter(*set, expected[700]));
        EXPECT_EQ(set->absolutePosition(), 700);
        EXPECT_EQ(rowsOf(*set), expected);
        // A Delete before it: every window read again, the edited row one place up.
        set->moveTo(5);
        ASSERT_TRUE(DeleteHoliday(*set));
        expected.removeAt(5);
        EXPECT_EQ(rowsOf(*set), expected);
    }
}
