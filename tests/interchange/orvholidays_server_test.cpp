// An office on one PostgreSQL server as its administrator sets it up: the
// database's owner runs orvholidays server-setup, staff work with its grants
// alone (no TEMP, no CREATE, no grant of the key generator), a reader only
// reads; list and export need no local file, and programs starting together
// on a fresh database all get through. Results are read back with psql.

#include "common/postgresserver.h"
#include "common/qtprinters.h"
#include "common/testsupport.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/recordset/recordset.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// What one finished run left behind: its exit code and both output streams, decoded as UTF-8. The
// texts are copies, so an Outcome stays valid after its process is gone.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// orvholidays with only the server in its settings: no database file anywhere near it.
std::unique_ptr<QProcess> startOrvholidays(const QString &connection, const QStringList &arguments)
{
    // The settings file goes beside the executable and is written before the start, so the process
    // finds the connection as soon as it reads its settings.
    const QString program = TestSupport::programPath(QStringLiteral("orvholidays"));
    TestSupport::store(QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini"),
                       QStringLiteral("[Files]\nDatabase Server=%1\n").arg(connection).toUtf8());
    auto process = std::make_unique<QProcess>();
    process->start(program, arguments);
    // The process may still be running here. The caller has to keep the pointer until finish() has
    // returned, because destroying a QProcess kills a program that is still running.
    return process;
}

Outcome finish(QProcess &process)
{
    // The output is read only after the wait, so that it holds all the program wrote and not just
    // what had arrived so far.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

Outcome orvholidays(const QString &connection, const QStringList &arguments)
{
    // The temporary pointer lives to the end of the full expression, so the process exists for the
    // whole of finish(), which returns copies.
    return finish(*startOrvholidays(connection, arguments));
}

// The prepared statements that this program's connections hold on the server.
int preparedStatementsHeld()
{
    // pg_prepared_statements shows a session only its own statements. Each open PostgreSQL
    // connection of this process is therefore asked in turn and the counts are added up. The query
    // itself is executed as plain text, so it adds nothing to the number it reads.
    int held = 0;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // With false, a closed connection is not opened just to be counted.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        if (db.driverName() == QStringLiteral("QPSQL") && db.isOpen()
            && query.exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")) && query.next())
            held += query.value(0).toInt();
    }
    return held;
}

// A database owned by a role of its own, with a staff role and a reader, and
// TEMP taken from everyone, as a hardened office server has it.
class Office : public testing::Test
{
protected:
    // Builds the roles that each test starts from. Staff and reader can log in but hold no rights
    // on the table yet; the tests hand those out, through server-setup --grant or a plain GRANT.
    // The calendar's table does not exist at this point.
    void SetUp() override
    {
        PostgresServer &server = PostgresServer::shared();
        admin = server.newDatabase();
        // Everything after "dbname=" is taken as the name, so the database must be the last entry
        // of the connection string.
        const QString name = admin.section(QStringLiteral("dbname="), 1);
        // Roles belong to the whole PostgreSQL server and not to one database, so their names are
        // built from the database's name to keep the tests apart.
        owner = name + QStringLiteral("_owner");
        staff = name + QStringLiteral("_staff");
        reader = name + QStringLiteral("_reader");
        // psql prints nothing when these statements succeed, so an empty text means that all of
        // them went through. TEMP is revoked from PUBLIC because PostgreSQL grants it there by
        // default, which would reach staff and reader as well.
        ASSERT_EQ(sql(admin,
                      QStringLiteral("CREATE ROLE %1 LOGIN; CREATE ROLE %2 LOGIN; CREATE ROLE %3 LOGIN; "
                                     "ALTER DATABASE %4 OWNER TO %1; REVOKE TEMP ON DATABASE %4 FROM PUBLIC;")
                          .arg(owner, staff, reader, name)),
                  QString());
    }
    // Keeps what stands before "user=" in the administrator's connection, such as the host, and
    // puts the role in the user's place: "host=H user=A dbname=D" becomes "host=H user=D_staff
    // dbname=D" for the staff role. This relies on the user coming before the database.
    [[nodiscard]] QString as(const QString &role) const
    {
        return admin.section(QStringLiteral("user="), 0, 0) + QStringLiteral("user=") + role
            + QStringLiteral(" dbname=") + admin.section(QStringLiteral("dbname="), 1);
    }
    // Rows and error messages come back in the same text. The tests compare it with an empty
    // string to see success, and search it for a constraint's name to see a refusal.
    static QString sql(const QString &connection, const QString &text)
    {
        return PostgresServer::psql(connection, text);
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        TestSupport::store(path, bytes);
        return path;
    }

    // GoogleTest builds a new fixture for each test, so each has its own directory, which is
    // removed with its files when the test ends.
    QTemporaryDir dir;
    QString admin;
    QString owner;
    QString staff;
    QString reader;
};

// The order of the runs matters: the first two need a database without the table, the next one
// makes it, and the rest need it to be there.
TEST_F(Office, ServerSetupIsForTheOwnerTellsWhatItDidAndIsSafeToRunAgain)
{
    // Without the table a role that cannot create it is sent to the administrator.
    const Outcome early = orvholidays(as(staff), {QStringLiteral("list")});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_TRUE(early.err.contains(QStringLiteral("ask its administrator to run orvholidays server-setup")))
        << early.err.toStdString();
    // Only a server is configured, so a message about a database file would send the user looking
    // in the wrong place.
    EXPECT_FALSE(early.err.contains(QStringLiteral("holidays.mdb"))) << early.err.toStdString();

    // Connecting works for staff, but creating does not, so the refusal has to name both the role
    // and the table.
    const Outcome byStaff = orvholidays(as(staff), {QStringLiteral("server-setup")});
    EXPECT_EQ(byStaff.exitCode, 1);
    EXPECT_TRUE(byStaff.err.contains(QStringLiteral("%1 may not create table Holidays").arg(staff)))
        << byStaff.err.toStdString();

    // The first run that may create anything. It makes the table and grants staff its rights in
    // one go, and the output must name both steps.
    const Outcome first = orvholidays(as(owner), {QStringLiteral("server-setup"), QStringLiteral("--grant"), staff});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("made table Holidays"))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("granted %1 USAGE on schema public").arg(staff)))
        << first.out.toStdString();
    // PostgreSQL folds unquoted names to lower case, so Holidays is found in the catalogue as
    // 'holidays'.
    EXPECT_EQ(sql(admin, QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE relname = 'holidays'")),
              owner);
    // Sorting by name makes the answer independent of the order in which the triggers were made.
    EXPECT_EQ(sql(admin,
                  QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = 'holidays'::regclass "
                                 "ORDER BY 1")),
              QStringLiteral("holidayscounterahead\nholidaysnotify"));

    const Outcome again = orvholidays(as(owner), {QStringLiteral("server-setup"), QStringLiteral("--grant"), staff});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The whole output is compared, so a step that did its work twice would show up as a line
    // without "was there". Anything added to server-setup needs its line here too.
    EXPECT_EQ(again.out,
              QStringLiteral("server-setup on the PostgreSQL server %1:\n"
                             "  table Holidays was there\n"
                             "  index holidaysdate was there\n"
                             "  index holidaysmonthday was there\n"
                             "  index holidaysrecurring was there\n"
                             "  check holidaysdaterange (dates in the years 1 to 9999) was there\n"
                             "  trigger holidaysnotify (announces every change to the calendars) was there\n"
                             "  trigger holidayscounterahead (skips Counters that other programs wrote) "
                             "was there\n"
                             "  index holidaysdescription_en_x_icu (descriptions in the order of collation "
                             "\"en-x-icu\") was there\n"
                             "  role %2 had its grants already\n")
                  .arg(as(owner), staff));
    // The schedule's order by description is read from that index, a screen at a time.
    EXPECT_TRUE(sql(admin,
                    QStringLiteral("SET enable_seqscan = off; EXPLAIN SELECT Counter FROM Holidays ORDER BY "
                                   "lower(Description COLLATE \"en-x-icu\") NULLS FIRST, Date NULLS FIRST, "
                                   "Counter LIMIT 64"))
                    .contains(QStringLiteral("Index Scan using holidaysdescription_en_x_icu")));

    // PostgreSQL itself accepts a date BC, so it is the check constraint that has to refuse this
    // row, and the error has to carry its name.
    EXPECT_TRUE(sql(admin, QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Ides', '0044-03-15 BC')"))
                    .contains(QStringLiteral("holidaysdaterange")));

    // The same command as before the setup, but now the table exists, so the refusal is about who
    // owns it and no longer about creating it.
    const Outcome notOwner = orvholidays(as(staff), {QStringLiteral("server-setup")});
    EXPECT_EQ(notOwner.exitCode, 1);
    EXPECT_TRUE(notOwner.err.contains(
        QStringLiteral("server-setup is for the owner of table Holidays (%1), not %2").arg(owner, staff)))
        << notOwner.err.toStdString();
    // The rightful owner runs this one, so the unknown role is the only thing that can make it
    // fail.
    const Outcome noRole = orvholidays(as(owner),
                                       {QStringLiteral("server-setup"), QStringLiteral("--grant"),
                                        QStringLiteral("nobody_here")});
    EXPECT_EQ(noRole.exitCode, 1);
    EXPECT_TRUE(noRole.err.contains(QStringLiteral("the server has no role nobody_here"))) << noRole.err.toStdString();
}

// Each role goes through the same four operations: add through the record set in this process,
// then import, list and export as separate programs. Only the expected result of the two writes
// differs.
TEST_F(Office, EachRoleAddsImportsListsAndExportsAsItsGrantsAllow)
{
    ASSERT_EQ(orvholidays(as(owner), {QStringLiteral("server-setup"), QStringLiteral("--grant"), staff}).exitCode, 0);
    // The reader gets SELECT straight from the administrator and not from server-setup --grant,
    // which lets staff write.
    ASSERT_EQ(sql(admin, QStringLiteral("GRANT SELECT ON Holidays TO %1").arg(reader)), QString());
    struct Case
    {
        const char *name;
        QString role;
        bool writes;
    };
    const Case cases[] = {
        {"Owner", owner, true},
        {"Staff", staff, true},
        {"SelectOnly", reader, false},
    };
    // The rows expected in the table so far. It also gives each role its own day: 2027-03-10 for
    // the owner, 2027-03-12 for staff and 2027-03-14 for the reader.
    int stored = 0;
    for (const Case &c : cases) {
        const QString connection = as(c.role);
        const QString day = QStringLiteral("2027-03-%1").arg(10 + stored, 2, 10, QLatin1Char('0'));
        // The schedule's Add: a new row through its record set.
        const PostgresEngine engine(connection);
        // The engine is declared first and so is destroyed after the record set that was built on
        // it.
        RecordSet set(engine);
        set.setDatabaseName(QStringLiteral("holidays.mdb"));
        // Reading has to work for every role, the reader included, before adding is tried.
        ASSERT_TRUE(set.refresh()) << c.name << ": " << set.status().cause.toStdString();
        // The record set takes the date as text in month/day/year order, so 2027-03-10 is handed
        // over as "3/10/2027".
        const DatabaseStatus added =
            AppendHoliday(set,
                          {QStringLiteral("Added by %1").arg(c.role),
                           QDate::fromString(day, Qt::ISODate).toString(QStringLiteral("M/d/yyyy")), false, false});
        EXPECT_EQ(added.ok(), c.writes) << c.name << ": " << added.cause.toStdString();
        // The record set runs in this process, so its statements can be counted here. None may be
        // left on the server, whether the add succeeded or was refused.
        EXPECT_EQ(preparedStatementsHeld(), 0) << c.name;
        const QString csv = file(QStringLiteral("%1.csv").arg(c.role),
                                 QStringLiteral("Description,Date\nImported by %1,%2\n").arg(c.role, day).toUtf8());
        const Outcome imported = orvholidays(connection, {QStringLiteral("import"), csv});
        EXPECT_EQ(imported.exitCode, c.writes ? 0 : 1) << c.name << ": " << imported.err.toStdString();
        // A refused add has to give the server's refusal as its cause, and a refused import has to
        // say where it failed. A role that writes has stored two rows by now, one added and one
        // imported.
        if (!c.writes) {
            EXPECT_TRUE(added.cause.contains(QStringLiteral("the server does not allow it"))) << c.name;
            EXPECT_TRUE(imported.err.contains(QStringLiteral("on the PostgreSQL server"))) << c.name;
        } else {
            stored += 2;
        }
        const Outcome listed = orvholidays(connection, {QStringLiteral("list")});
        EXPECT_EQ(listed.exitCode, 0) << c.name << ": " << listed.err.toStdString();
        // One line per holiday: 2 for the owner, 4 for staff, and still 4 for the reader, whose
        // writes stored nothing.
        EXPECT_EQ(listed.out.count(QLatin1Char('\n')), stored) << c.name;
        const Outcome exported = orvholidays(connection,
                                             {QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--format"),
                                              QStringLiteral("csv")});
        EXPECT_EQ(exported.exitCode, 0) << c.name << ": " << exported.err.toStdString();
        // The CSV has a header line above the rows, so the counts are 3, 5 and 5.
        EXPECT_EQ(exported.out.count(QLatin1Char('\n')), stored + 1) << c.name << ": " << exported.out.toStdString();
    }
    // Ordering by Counter gives the rows as they were stored. The reader's name is missing from
    // the list, which shows that the refused writes left nothing behind.
    EXPECT_EQ(sql(admin, QStringLiteral("SELECT string_agg(Description, ',' ORDER BY Counter) FROM Holidays")),
              QStringLiteral("Added by %1,Imported by %1,Added by %2,Imported by %2").arg(owner, staff));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("holidays.mdb"))));
}

TEST_F(Office, CountersWrittenByOtherProgramsAreSkipped)
{
    ASSERT_EQ(orvholidays(as(owner), {QStringLiteral("server-setup"), QStringLiteral("--grant"), staff}).exitCode, 0);
    // Rows that bring their own Counter do not move the key generator on. Its next values could
    // therefore be 1 and 2 again, which are taken.
    ASSERT_EQ(sql(admin, QStringLiteral("INSERT INTO Holidays (Counter, Description) VALUES (1, 'a'), (2, 'b')")),
              QString());
    const QString csv = file(QStringLiteral("more.csv"), "Description,Date\nOne,2027-01-01\nTwo,2027-01-02\n");
    // Staff runs the import, so passing over the used Counters must work with staff's grants
    // alone.
    const Outcome imported = orvholidays(as(staff), {QStringLiteral("import"), csv});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Each Counter is joined to its description, so one text shows that the old rows kept 1 and 2
    // and the new ones took 3 and 4.
    EXPECT_EQ(sql(admin,
                  QStringLiteral("SELECT string_agg(Counter || Description, ',' ORDER BY Counter) "
                                 "FROM Holidays")),
              QStringLiteral("1a,2b,3One,4Two"));
}

// No server-setup is run here, so the imports meet a database without the table and may all try to
// make it at once.
TEST_F(Office, ProgramsStartingTogetherOnAFreshDatabaseAllGetThrough)
{
    // Holding the pointers keeps the processes alive while the others are started.
    std::vector<std::unique_ptr<QProcess>> imports;
    for (int i = 0; i < 8; ++i) {
        // Each process brings one day of its own, from day0.csv with 2027-05-01 to day7.csv with
        // 2027-05-08, so a lost import shows in the row count.
        const QString csv = file(QStringLiteral("day%1.csv").arg(i),
                                 QStringLiteral("Description,Date\nDay %1,2027-05-%2\n")
                                     .arg(i)
                                     .arg(i + 1, 2, 10, QLatin1Char('0'))
                                     .toUtf8());
        imports.push_back(startOrvholidays(as(owner), {QStringLiteral("import"), csv}));
    }
    // Waiting begins only after all eight have been started; waiting inside the first loop would
    // run them one after another and test nothing.
    for (auto &process : imports) {
        const Outcome outcome = finish(*process);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    }
    EXPECT_EQ(sql(admin, QStringLiteral("SELECT count(*) FROM Holidays")), QStringLiteral("8"));
    // Exactly the two triggers that server-setup makes: none missing because a program gave up
    // halfway, none made twice.
    EXPECT_EQ(sql(admin, QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'holidays'::regclass")),
              QStringLiteral("2"));
}

} // namespace
