// The holiday table on a PostgreSQL server: the setting, the table the program
// makes, writers at the same time, and a server that goes away and comes back.
// The record operations and queries themselves run on both engines in
// recordset_test and holidayqueries_test.

#include "holidaydata/engines/postgres/connectionstring.h"
#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/recordset/recordset.h"
#include "common/postgresserver.h"
#include "common/qtprinters.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>

namespace {

using Code = DatabaseStatus::Code;

// One row of the parsing table. The name only identifies the row when a check fails; the label is
// both the expected text and, by being null or not, the expected outcome of the parse.
struct SettingCase
{
    const char *name;
    const char *setting;
    const char *label; // nullptr: refused
};

TEST(ServerSetting, ConnectionStringsAreReadAsLibpqReadsThemAndNamedWithoutAPassword)
{
    // clang-format off
    const SettingCase cases[] = {
        {"Keywords",             "host=db.office dbname=holidays user=ann", "host=db.office dbname=holidays user=ann"},
        {"SpacesAroundEquals",   "  host = db.office   port=5433 ",          "host=db.office port=5433"},
        {"QuotedValueWithQuote", "service='front desk' user='o\\'brien'",   "service='front desk' user='o\\'brien'"},
        {"PasswordLeftOut",      "host=db password=secret dbname=x",         "host=db dbname=x"},
        {"Uri",                  "postgresql://ann@db/holidays",             nullptr},
        {"KeywordAlone",         "host=db dbname",                          nullptr},
        {"Unclosed",             "service='front",                          nullptr},
        {"Empty",                "   ",                                     nullptr},
    };
    // clang-format on
    for (const SettingCase &c : cases) {
        const auto parsed = ConnectionString::parse(QString::fromUtf8(c.setting));
        ASSERT_EQ(parsed.has_value(), c.label != nullptr) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->label().toStdString(), c.label) << c.name;
        }
    }
    EXPECT_EQ(ConnectionString::parse(QStringLiteral("user='o\\'brien' host=a\\ b"))->text().toStdString(),
              "user='o\\'brien' host='a b'");
}

TEST(ServerSetting, APasswordIsRefusedWithWhereItBelongsAndNeverSent)
{
    // To libpq a host that starts with a slash is a socket folder, and this one is not meant to
    // exist. No server can answer there, so the hints expected in the cause come from the refusal
    // of the password.
    const PostgresEngine engine(QStringLiteral("host=/nonexistent password=hunter2 dbname=x"));
    RecordSet set(engine);
    set.setDatabaseName(QStringLiteral("holidays.mdb"));
    const DatabaseStatus status = set.refresh();
    EXPECT_EQ(status.code, Code::Failed);
    EXPECT_TRUE(status.cause.contains(QStringLiteral("~/.pgpass"))) << status.cause.toStdString();
    EXPECT_TRUE(status.cause.contains(QStringLiteral("pg_service.conf"))) << status.cause.toStdString();
    // The message names the server by the setting without its password pair, so host=/nonexistent
    // and dbname=x end up side by side.
    const QString message = HolidayDatabaseMessage(set.databaseName(), status);
    EXPECT_TRUE(message.contains(QStringLiteral("host=/nonexistent dbname=x"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("hunter2"))) << message.toStdString();
}

TEST(ServerTable, MadeWithTheSixFieldsIndexesSequenceAndChangeTrigger)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    auto set = db.recordSet();
    ASSERT_TRUE(set->refresh()) << set->status().cause.toStdString();
    EXPECT_EQ(set->fieldNames(), (QStringList{"Counter", "Description", "Date", "DayOff", "Recurring", "MonthDay"}));
    EXPECT_EQ(db.sql(QStringLiteral("SELECT column_name, data_type, is_identity FROM information_schema.columns "
                                    "WHERE table_name = 'holidays' ORDER BY ordinal_position")),
              QStringLiteral("counter|bigint|YES\ndescription|text|NO\ndate|date|NO\ndayoff|smallint|NO\n"
                             "recurring|smallint|NO\nmonthday|date|NO"));
    EXPECT_EQ(db.sql(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'holidays' ORDER BY 1")),
              QStringLiteral("holidays_pkey\nholidaysdate\nholidaysmonthday\nholidaysrecurring"));
    EXPECT_EQ(db.sql(QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = 'holidays'::regclass ORDER BY 1")),
              QStringLiteral("holidayscounterahead\nholidaysnotify"));
    ASSERT_TRUE(AppendHoliday(*set, {QStringLiteral("Founders Day"), QStringLiteral("3/14/2027"), true, false}));
    EXPECT_EQ(db.sql(QStringLiteral("SELECT Counter, Description, Date, DayOff, Recurring, MonthDay FROM Holidays")),
              QStringLiteral("1|Founders Day|2027-03-14|-1|0|1994-03-14"));

    // A second program finds the table and keeps it; one without all six fields is refused, untouched.
    auto again = db.recordSet();
    EXPECT_TRUE(again->refresh());
    EXPECT_EQ(again->recordCount(), 1);
    ASSERT_EQ(db.sql(QStringLiteral("ALTER TABLE Holidays DROP COLUMN MonthDay")), QString());
    auto third = db.recordSet();
    EXPECT_EQ(third->refresh().code, Code::NoHolidayTable);
    EXPECT_EQ(db.sql(QStringLiteral("SELECT count(*) FROM Holidays")), QStringLiteral("1"));
}

// A table made by others that rows cannot be found by is refused, untouched, as
// the SQLite engine refuses such a file.
TEST(ServerTable, ATableWhoseCounterDoesNotNumberItsRowsIsRefused)
{
    struct Case
    {
        const char *name;
        const char *sql;
        const char *cause;
    };
    const char *const Fields = "Description TEXT, Date DATE, DayOff SMALLINT, Recurring SMALLINT, MonthDay DATE";
    const char *const NotNumbered = "the Counter of its table Holidays is not the integer primary key";
    // clang-format off
    const Case cases[] = {
        {"DuplicateCounter", "CREATE TABLE Holidays (Counter BIGINT, %1); "
                             "INSERT INTO Holidays (Counter) VALUES (1), (1)",              NotNumbered},
        {"TextCounter",      "CREATE TABLE Holidays (Counter TEXT PRIMARY KEY, %1)",        NotNumbered},
        {"KeyOfTwoFields",   "CREATE TABLE Holidays (Counter INT, %1, PRIMARY KEY (Counter, Date))", NotNumbered},
        {"View",             "CREATE TABLE Other (Counter INT PRIMARY KEY, %1); "
                             "CREATE VIEW Holidays AS SELECT * FROM Other",                 "its Holidays is not a table"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString connection = PostgresServer::shared().newDatabase();
        ASSERT_EQ(PostgresServer::psql(connection, QString::fromLatin1(c.sql).arg(QLatin1String(Fields))), QString())
            << c.name;
        const PostgresEngine engine(connection);
        RecordSet set(engine);
        set.setDatabaseName(QStringLiteral("holidays.mdb"));
        const DatabaseStatus status = set.refresh();
        EXPECT_EQ(status.code, Code::NoHolidayTable) << c.name;
        EXPECT_TRUE(status.cause.contains(QLatin1String(c.cause))) << c.name << ": " << status.cause.toStdString();
        EXPECT_EQ(PostgresServer::psql(connection, QStringLiteral("SELECT count(*) FROM pg_trigger")),
                  QStringLiteral("0"))
            << c.name;
    }
}

// What went wrong on the way in, in words the user can act on.
TEST(ServerSetting, LoginDatabaseAndHostFailuresEachSayWhich)
{
    const QString socket = PostgresServer::shared().socketFolder();
    struct Case
    {
        const char *name;
        QString setting;
        Code code;
        const char *says;
    };
    const Case cases[] = {
        {"UnknownRole", QStringLiteral("host=%1 user=nobody_here dbname=postgres").arg(socket), Code::Unreadable,
         "the server refused the login"},
        {"UnknownDatabase", QStringLiteral("host=%1 user=orvan dbname=no_such_db").arg(socket), Code::Unreadable,
         "the server has no such database"},
        {"NoServerThere", QStringLiteral("host=/nonexistent dbname=x"), Code::Unreachable,
         "the server cannot be reached"},
        {"ClientKeyPassword", QStringLiteral("host=%1 sslpassword=hunter2 dbname=x").arg(socket), Code::Failed,
         "~/.pgpass"},
    };
    for (const Case &c : cases) {
        const PostgresEngine engine(c.setting);
        RecordSet set(engine);
        set.setDatabaseName(QStringLiteral("holidays.mdb"));
        const DatabaseStatus status = set.refresh();
        EXPECT_EQ(status.code, c.code) << c.name << ": " << status.cause.toStdString();
        EXPECT_TRUE(status.cause.contains(QLatin1String(c.says))) << c.name << ": " << status.cause.toStdString();
        EXPECT_FALSE(HolidayDatabaseMessage(set.databaseName(), status).contains(QStringLiteral("hunter2"))) << c.name;
    }
    // The tests' server has no TLS (a socket only): libpq's words for a client without the root certificate.
    const DatabaseStatus certificate = PostgresEngine(QStringLiteral("host=db.office dbname=x"))
                                           .statusOf(QSqlError(QStringLiteral("Unable to connect"),
                                                               QStringLiteral("root certificate file \"/r.crt\" does "
                                                                              "not exist\nEither provide the file or "
                                                                              "change sslmode"),
                                                               QSqlError::ConnectionError));
    EXPECT_EQ(certificate.code, Code::Unreadable);
    EXPECT_EQ(certificate.cause,
              QStringLiteral("the server's certificate cannot be checked (root certificate file "
                             "\"/r.crt\" does not exist)"));
}

TEST(ServerTable, TwoProgramsAddingAtOnceLoseNothing)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    {
        // The table is made and this set closed before the adders start, so they compete only in
        // adding rows, not in creating the table.
        auto set = db.recordSet();
        ASSERT_TRUE(set->refresh());
    }
    const QString adder =
        QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("holiday_adder"));
    QProcess first;
    QProcess second;
    first.start(adder, {db.connection()});
    second.start(adder, {db.connection()});
    ASSERT_TRUE(first.waitForStarted(5000) && second.waitForStarted(5000));
    QByteArray firstOut;
    QByteArray secondOut;
    // Both well into their streams of adds.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] {
            // Each read empties the pipe, so the output has to be gathered across polls for the
            // line counts to grow.
            firstOut += first.readAllStandardOutput();
            secondOut += second.readAllStandardOutput();
            return firstOut.count('\n') > 200 && secondOut.count('\n') > 200;
        },
        60000));
    first.kill();
    second.kill();
    first.waitForFinished(5000);
    second.waitForFinished(5000);
    // Lines printed between the last poll and the kill are still waiting here. Without this read
    // their Counters would be stored but not counted, and the limit of adds + 2 could be passed.
    firstOut += first.readAllStandardOutput();
    secondOut += second.readAllStandardOutput();
    EXPECT_TRUE(first.readAllStandardError().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    QSet<qint64> returned;
    int adds = 0;
    for (const QByteArray &line : (firstOut + secondOut).split('\n')) {
        if (!line.isEmpty()) {
            returned.insert(line.toLongLong());
            ++adds;
        }
    }
    // The set drops duplicates while adds counts every line: 7, 8, 8 would give 2 against 3. This
    // has to come before the subtract below, which changes the returned set itself.
    EXPECT_EQ(returned.size(), adds) << "a Counter given twice";
    QSet<qint64> stored;
    for (const QString &line : db.sql(QStringLiteral("SELECT Counter FROM Holidays")).split(QLatin1Char('\n')))
        stored.insert(line.toLongLong());
    // A killed add may have committed before it printed: stored holds at most one more per program.
    EXPECT_TRUE(returned.subtract(stored).isEmpty());
    EXPECT_LE(stored.size(), adds + 2);
}

// The server stopped under a running program, and started again: reads and
// writes say so, nothing is half-written, and everything works again after.
TEST(ServerTable, AServerThatGoesAwayIsReportedAndUsedAgainWhenItReturns)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    PostgresServer &server = PostgresServer::shared();
    auto set = db.recordSet();
    ASSERT_TRUE(set->refresh());
    HolidayService service(db.name(), db.engine());
    ASSERT_TRUE(service.recurringHolidays());
    EXPECT_TRUE(service.followsChanges());
    // The spy must exist before the server stops, or a signal sent early would go unrecorded.
    QSignalSpy lost(&service, &HolidayService::connectionLost);

    // Up to the start below there are only EXPECTs: a failing ASSERT would leave the test with the
    // shared server still down.
    server.stop();
    EXPECT_TRUE(lost.wait(5000)) << "the follower noticed the server go";
    const DatabaseStatus read = set->refresh();
    EXPECT_EQ(read.code, Code::Unreachable) << read.cause.toStdString();
    // A failed refresh leaves the set empty instead of showing the rows of the last good read.
    EXPECT_EQ(set->recordCount(), 0);
    const auto answer = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
    EXPECT_EQ(answer.status.code, Code::Unreachable);
    EXPECT_TRUE(HolidayDatabaseMessage(service.databaseName(), answer.status)
                    .contains(QStringLiteral("on the PostgreSQL server host=") + server.socketFolder()));
    const DatabaseStatus write = AppendHoliday(*set,
                                               {QStringLiteral("Lost Day"), QStringLiteral("6/2/1994"), false, false});
    EXPECT_EQ(write.code, Code::Unreachable) << write.cause.toStdString();

    ASSERT_TRUE(server.start());
    // Twelve is the fixture's own count, so the refused Lost Day left no row behind.
    EXPECT_EQ(db.sql(QStringLiteral("SELECT count(*) FROM Holidays")), QStringLiteral("12"));
    // The same record set is used again, which shows that it reconnects by itself once the server
    // is back.
    ASSERT_TRUE(set->refresh()) << set->status().cause.toStdString();
    EXPECT_EQ(set->recordCount(), 12);
    // Set up before the next question to the service, because that question is what makes it
    // connect again and announce possible changes.
    QSignalSpy changed(&service, &HolidayService::holidaysChanged);
    const auto back = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value, std::vector<QDate>{QDate(1994, 6, 15)});
    EXPECT_TRUE(service.followsChanges());
    // Changes while it was away were never announced: the service says there may have been some.
    EXPECT_TRUE(changed.wait(2000));
    changed.clear();
    // This row passes through neither the service nor a record set, so the announcement has to
    // come from the database, through the trigger on the table.
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('From psql', '1994-06-20')")),
              QString());
    EXPECT_TRUE(changed.wait(1000)) << "an insert by another program is announced";
}

// Another program changing the table every 30 ms for 3 s: the changes are
// told while the stream goes on, not only once it stops.
TEST(ServerChanges, AStreamOfChangesIsToldWhileItLasts)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    HolidayService service(db.name(), db.engine());
    ASSERT_TRUE(service.recurringHolidays());
    ASSERT_TRUE(service.followsChanges());
    QSignalSpy changed(&service, &HolidayService::holidaysChanged);
    QProcess stream;
    stream.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                 {QStringLiteral("-X"), QStringLiteral("-q"), db.connection(), QStringLiteral("-c"),
                  QStringLiteral("DO $$BEGIN FOR i IN 1..100 LOOP INSERT INTO Holidays (Description) VALUES ('s'); "
                                 "COMMIT; PERFORM pg_sleep(0.03); END LOOP; END$$")});
    ASSERT_TRUE(stream.waitForStarted(5000));
    EXPECT_TRUE(TestSupport::waitFor([&] { return changed.count() >= 3; }, 10000));
    EXPECT_EQ(stream.state(), QProcess::Running) << "told only after the stream stopped";
    stream.waitForFinished(30000);
    EXPECT_EQ(stream.exitCode(), 0) << stream.readAllStandardError().toStdString();
}

// An administrator ends every connection of the calendar while the server
// stays up: the next answer comes as if nothing happened, no loss is told, and
// the changes of others are heard again.
TEST(ServerChanges, ConnectionsEndedByTheServerAreMadeAgainQuietly)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    HolidayService service(db.name(), db.engine());
    ASSERT_TRUE(service.recurringHolidays());
    ASSERT_TRUE(service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30)));
    ASSERT_TRUE(service.followsChanges());
    QSignalSpy lost(&service, &HolidayService::connectionLost);
    QSignalSpy changed(&service, &HolidayService::holidaysChanged);

    ASSERT_EQ(db.sql(QStringLiteral("SELECT count(*) > 0 FROM (SELECT pg_terminate_backend(pid) FROM "
                                    "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()) "
                                    "AS ended")),
              QStringLiteral("t"));
    // What was missed while it was away is told as a change.
    EXPECT_TRUE(changed.wait(5000));
    EXPECT_TRUE(service.followsChanges());
    const auto month = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
    ASSERT_TRUE(month) << month.status.cause.toStdString();
    EXPECT_EQ(month.value, std::vector<QDate>{QDate(1994, 6, 15)});
    changed.clear();
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('After', '1994-06-20')")),
              QString());
    EXPECT_TRUE(changed.wait(5000)) << "listening again";
    EXPECT_EQ(lost.count(), 0);
}

// Two users edit the same holiday: the second to store a field the first has
// changed is told so, and stores it only when writing over; another field of
// the same holiday is stored beside the first user's change.
TEST(ServerTable, AFieldChangedByAnotherUserSinceItWasReadIsNotWrittenOverUnasked)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    auto first = db.recordSet();
    auto second = db.recordSet();
    ASSERT_TRUE(first->refresh() && second->refresh());
    ASSERT_EQ(first->counter(), second->counter());
    const QString where = QStringLiteral(" FROM Holidays WHERE Counter = %1").arg(*first->counter());

    first->edit();
    first->setField(HolidayFields::Description, QStringLiteral("First's"));
    ASSERT_TRUE(first->update());
    second->edit();
    second->setField(HolidayFields::Description, QStringLiteral("Second's"));
    const DatabaseStatus refused = second->update();
    EXPECT_EQ(refused.code, Code::ChangedSinceRead) << refused.cause.toStdString();
    EXPECT_EQ(db.sql(QStringLiteral("SELECT Description") + where), QStringLiteral("First's"));
    EXPECT_EQ(second->editMode(), RecordSet::EditInProgress) << "the typed text is kept for the question";
    ASSERT_TRUE(second->updateWritingOver());
    EXPECT_EQ(db.sql(QStringLiteral("SELECT Description") + where), QStringLiteral("Second's"));

    first->edit();
    first->setField(HolidayFields::DayOff, true);
    EXPECT_TRUE(first->update()) << "another field than the one the other user changed";
    EXPECT_EQ(db.sql(QStringLiteral("SELECT Description, DayOff") + where), QStringLiteral("Second's|-1"));
}

// Every question of the calendar, its following of changes and an import
// hold one connection to the server between them, named for the program.
TEST(ServerChanges, TheServiceHoldsOneConnectionNamedForItsProgram)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    HolidayService service(db.name(), db.engine());
    ASSERT_TRUE(service.recurringHolidays());
    ASSERT_TRUE(service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30)));
    ASSERT_TRUE(service.holidaysBetween(QDate(1994, 1, 1), QDate(1994, 12, 31)));
    ASSERT_TRUE(service.holidaysOn(QDate(1994, 12, 25)));
    ASSERT_TRUE(service.holidaysDatedOn(QDate(1994, 12, 25)));
    Holiday added;
    added.Description = QStringLiteral("Imported");
    added.Date = QDate(1994, 7, 7);
    ASSERT_TRUE(service.addHolidays({added}));
    ASSERT_TRUE(service.followsChanges());
    EXPECT_EQ(db.sql(QStringLiteral("SELECT string_agg(application_name, ',') FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid()")),
              QCoreApplication::applicationName());
    QSignalSpy changed(&service, &HolidayService::holidaysChanged);
    ASSERT_EQ(db.sql(QStringLiteral("DELETE FROM Holidays WHERE Description = 'Imported'")), QString());
    EXPECT_TRUE(changed.wait(5000)) << "heard on that one connection";
}

// A server that ends idle sessions after a second: the calendar's connection is
// made again each time, quietly, and others' changes keep reaching it.
TEST(ServerChanges, IdleSessionsEndedByTheServerDoNotStopTheChanges)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    const QString name = db.connection().section(QStringLiteral("dbname="), 1);
    ASSERT_EQ(db.sql(QStringLiteral("ALTER DATABASE %1 SET idle_session_timeout = '1s'").arg(name)), QString());
    HolidayService service(db.name(), db.engine());
    ASSERT_TRUE(service.recurringHolidays());
    QSignalSpy lost(&service, &HolidayService::connectionLost);
    QSignalSpy changed(&service, &HolidayService::holidaysChanged);
    // The first end of the session, and the connection made again.
    ASSERT_TRUE(changed.wait(10000));
    ASSERT_TRUE(TestSupport::waitFor([&] { return service.followsChanges(); }, 5000));
    for (int i = 0; i < 3; ++i) {
        changed.clear();
        ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Later', '1994-06-21')")),
                  QString());
        EXPECT_TRUE(changed.wait(5000)) << i;
        const auto month = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
        EXPECT_TRUE(month) << month.status.cause.toStdString();
    }
    EXPECT_EQ(lost.count(), 0);
}

} // namespace

namespace {

// The server ends the calendar's connection and a question comes before the
// service has looked at its connection: the question makes it again and
// answers, and what others changed meanwhile is told as a change.
TEST(ServerChanges, AConnectionMadeAgainInsideAQuestionTellsWhatItMayHaveMissed)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    HolidayService service(db.name(), db.engine());
    ASSERT_TRUE(service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30)));
    ASSERT_TRUE(service.followsChanges());
    QSignalSpy changed(&service, &HolidayService::holidaysChanged);
    // Ended, and a holiday added while no one listened; no event runs before the question.
    ASSERT_EQ(db.sql(
                  QStringLiteral("SELECT count(*) > 0 FROM (SELECT pg_terminate_backend(pid) FROM "
                                 "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()) "
                                 "AS ended; INSERT INTO Holidays (Description, Date) VALUES ('Missed', '1994-06-20')")),
              QStringLiteral("t"));
    const auto month = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
    ASSERT_TRUE(month) << month.status.cause.toStdString();
    EXPECT_EQ(month.value, (std::vector<QDate>{QDate(1994, 6, 15), QDate(1994, 6, 20)}));
    EXPECT_TRUE(changed.wait(2000)) << "a reader of the recurring list would not know it is stale";
    EXPECT_TRUE(service.followsChanges());
}

} // namespace
