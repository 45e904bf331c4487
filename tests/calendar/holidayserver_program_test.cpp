// Two real calendars on one PostgreSQL server, each on a private session bus of
// its own: a holiday stored by another program is marked in both at once, and
// a server stopped and started again under them is reported, survived, and
// used again. What each calendar marks is read from its database log
// (orvan.database), which says the days of every month it marks.

#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/recordset/recordset.h"
#include "common/holdingproxy.h"
#include "common/postgresserver.h"
#include "common/silentserver.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

#include <unistd.h>

namespace {

// A private session bus of the test's own.
class SessionBus
{
public:
    SessionBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        TestSupport::waitFor(
            [&] {
                m_out += m_daemon.readAllStandardOutput();
                return m_out.contains('\n');
            },
            10000);
        m_address = QString::fromUtf8(m_out).trimmed();
    }
    ~SessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    [[nodiscard]] QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QByteArray m_out;
    QString m_address;
};

// OrvClndr with the server in its settings, on a bus of its own, its log kept.
class ServerCalendar
{
public:
    explicit ServerCalendar(const QString &connection)
    {
        const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
        TestSupport::store(
            QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini"),
            QStringLiteral("[Files]\nDatabase Server=%1\n[Calendar]\nShow Holidays=True\n").arg(connection).toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvan.database.debug=true"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(QFileInfo(program).absolutePath());
        m_process.start(program, {});
    }
    ~ServerCalendar()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    [[nodiscard]] bool running() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] QProcess &process() { return m_process; }
    // A call on the calendar's bus name with gdbus, started; it gives up after 10 seconds.
    void call(QProcess &gdbus, const QString &path, const QString &method, const QStringList &arguments)
    {
        gdbus.start(QStringLiteral("gdbus"),
                    QStringList{QStringLiteral("call"), QStringLiteral("--timeout"), QStringLiteral("10"),
                                QStringLiteral("--address"), m_bus.address(), QStringLiteral("--dest"),
                                QStringLiteral("org.orvan.OrvClndr"), QStringLiteral("--object-path"), path,
                                QStringLiteral("--method"), method}
                        + arguments);
    }
    // Pokes a date into the date item, as a linked program does.
    bool poke(const QString &date)
    {
        QProcess gdbus;
        call(gdbus, QStringLiteral("/FormCalendar"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
             {QStringLiteral("org.orvan.OrvClndr.FormCalendar"), QStringLiteral("TextLinkCalendar"),
              QStringLiteral("<'%1'>").arg(date)});
        return gdbus.waitForFinished(12000) && gdbus.exitCode() == 0;
    }
    // A property of the date link as gdbus prints it; empty when the call failed.
    QString read(const QString &property)
    {
        QProcess gdbus;
        call(gdbus, QStringLiteral("/FormCalendar"), QStringLiteral("org.freedesktop.DBus.Properties.Get"),
             {QStringLiteral("org.orvan.OrvClndr.FormCalendar"), property});
        if (!gdbus.waitForFinished(12000) || gdbus.exitCode() != 0)
            return QString();
        return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed();
    }
    // Whether the log has said `text` since the last forget().
    bool said(const QString &text)
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log.contains(text);
    }
    void forget()
    {
        said(QString());
        m_log.clear();
    }

private:
    SessionBus m_bus;
    QProcess m_process;
    QString m_log;
};

TEST(HolidayServerProgram, TwoCalendarsMarkEachOthersHolidaysAndOutliveTheServer)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    PostgresServer &server = PostgresServer::shared();
    const QString june = QStringLiteral("marks of 1994-06 on days 15");
    ServerCalendar first(db.connection());
    ServerCalendar second(db.connection());
    for (ServerCalendar *calendar : {&first, &second}) {
        ASSERT_TRUE(TestSupport::waitFor([&] { return calendar->poke(QStringLiteral("1994-06-01")); }, 15000));
        EXPECT_TRUE(TestSupport::waitFor([&] { return calendar->said(june); }, 5000));
        calendar->forget();
    }

    // Stored as the schedule of a third calendar stores it.
    auto set = db.recordSet();
    ASSERT_TRUE(set->refresh());
    ASSERT_TRUE(AppendHoliday(*set, {QStringLiteral("Office Party"), QStringLiteral("6/20/1994"), false, false}));
    QElapsedTimer since;
    since.start();
    const QString withParty = QStringLiteral("marks of 1994-06 on days 15,20");
    EXPECT_TRUE(TestSupport::waitFor([&] { return first.said(withParty) && second.said(withParty); }, 1000))
        << "marked after " << since.elapsed() << " ms";

    // The server goes: one message each, naming it; the calendars go on.
    server.stop();
    const QString message = QStringLiteral("The holiday database on the PostgreSQL server host=")
        + server.socketFolder();
    EXPECT_TRUE(TestSupport::waitFor([&] { return first.said(message) && second.said(message); }, 10000));
    for (const char *date : {"1994-07-01", "1994-06-01"}) {
        EXPECT_TRUE(first.poke(QString::fromLatin1(date)));
    }
    EXPECT_TRUE(first.running() && second.running());

    // It returns: the next month steps after a few seconds mark again.
    ASSERT_TRUE(server.start());
    first.forget();
    int steps = 0;
    EXPECT_TRUE(TestSupport::waitFor(
        [&] {
            first.poke(steps++ % 2 ? QStringLiteral("1994-06-01") : QStringLiteral("1994-07-01"));
            return first.said(withParty);
        },
        20000));
    EXPECT_TRUE(first.running() && second.running());
}

// A server that accepts the connection and never answers (a listening socket
// nobody serves): the calendar and its link answer at once, month after month,
// while the connect waits its 30 seconds on a thread of its own.
TEST(HolidayServerProgram, ASilentServerNeverHoldsTheWindow)
{
    const SilentServer silent;
    ASSERT_TRUE(silent.listening());
    ServerCalendar calendar(QStringLiteral("host=%1 dbname=office connect_timeout=30").arg(silent.host()));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calendar.poke(QStringLiteral("1994-06-01")); }, 15000));
    // Each poke would wait out gdbus's 10 seconds behind a connect in the window's thread.
    for (const char *date : {"1994-07-01", "1994-08-01", "1994-09-01", "1994-06-01"})
        EXPECT_TRUE(calendar.poke(QString::fromLatin1(date))) << date;
    EXPECT_FALSE(calendar.said(QStringLiteral("marks of"))) << "no marks from a server that never answered";
    // An end request ends it at once, not when the connect gives up.
    QElapsedTimer sinceTerm;
    sinceTerm.start();
    ASSERT_EQ(::kill(pid_t(calendar.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(calendar.process().waitForFinished(20000));
    EXPECT_LT(sinceTerm.elapsed(), 2000);
    EXPECT_EQ(calendar.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.process().exitCode(), 0);
}

// Between the calendar and its server, a proxy that holds all traffic: the date
// link answers pokes and reads at once, a linked program's holiday question
// waits without holding other calls, and once the traffic is released the
// marks and the answer come.
TEST(HolidayServerProgram, AServerHeldSilentHoldsNeitherTheLinkNorOtherCalls)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Harvest', '1994-09-10')")),
              QString());
    HoldingProxy proxy(PostgresServer::shared().socketFolder() + QStringLiteral("/.s.PGSQL.5432"));
    ServerCalendar calendar(proxy.through(db.connection()));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calendar.poke(QStringLiteral("1994-06-01")); }, 15000))
        << calendar.process().readAllStandardError().toStdString();
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return calendar.said(QStringLiteral("marks of 1994-06 on days 15")); }, 10000));

    proxy.hold();
    QProcess question;
    calendar.call(question, QStringLiteral("/Holidays"), QStringLiteral("org.orvan.OrvClndr.Holidays.HolidaysBetween"),
                  {QStringLiteral("1994-09-01"), QStringLiteral("1994-09-30")});
    ASSERT_TRUE(question.waitForStarted(5000));
    // Each call would wait out gdbus's 10 seconds behind a query in the window's thread.
    for (const char *date : {"1994-07-01", "1994-08-01", "1994-09-01"}) {
        QElapsedTimer took;
        took.start();
        EXPECT_TRUE(calendar.poke(QString::fromLatin1(date))) << date;
        EXPECT_LT(took.elapsed(), 5000) << date;
    }
    EXPECT_TRUE(calendar.read(QStringLiteral("TextLinkCalendar")).contains(QStringLiteral("1994")));
    EXPECT_FALSE(calendar.read(QStringLiteral("TextLinkStatus")).isEmpty());
    EXPECT_EQ(question.state(), QProcess::Running) << "answered while the server was held";
    EXPECT_FALSE(calendar.said(QStringLiteral("marks of 1994-09")));

    proxy.release();
    EXPECT_TRUE(
        TestSupport::waitFor([&] { return calendar.said(QStringLiteral("marks of 1994-09 on days 10")); }, 10000));
    // It may have been answered before the marks: waitForFinished is false then.
    ASSERT_TRUE(question.state() == QProcess::NotRunning || question.waitForFinished(10000));
    EXPECT_EQ(question.exitCode(), 0) << question.readAllStandardError().toStdString();
    EXPECT_TRUE(question.readAllStandardOutput().contains("Harvest"));
}

} // namespace

namespace {

// The calendar marks a month and a linked program asks every holiday question
// of the bus: the server sees one connection of the calendar, so that with an
// open schedule's it holds two.
TEST(HolidayServerProgram, ACalendarAndItsLinkedQuestionsShareOneConnection)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date, Recurring, DayOff) "
                                    "VALUES ('Founding', '1990-06-17', -1, -1)")),
              QString());
    ServerCalendar calendar(db.connection());
    ASSERT_TRUE(TestSupport::waitFor([&] { return calendar.poke(QStringLiteral("1994-06-01")); }, 15000));
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return calendar.said(QStringLiteral("marks of 1994-06 on days 15")); }, 10000));
    const QString holidays = QStringLiteral("org.orvan.OrvClndr.Holidays.");
    const QStringList june{QStringLiteral("1994-06-01"), QStringLiteral("1994-06-30")};
    // clang-format off
    const std::vector<std::pair<QString, QStringList>> questions{
        {QStringLiteral("IsDayOff"),           {QStringLiteral("1994-06-17")}},
        {QStringLiteral("WorkingDaysBetween"), june},
        {QStringLiteral("AddWorkingDays"),     {QStringLiteral("1994-06-14"), QStringLiteral("5")}},
        {QStringLiteral("HolidaysBetween"),    june},
    };
    // clang-format on
    for (const auto &[method, arguments] : questions) {
        QProcess question;
        calendar.call(question, QStringLiteral("/Holidays"), holidays + method, arguments);
        ASSERT_TRUE(question.waitForFinished(12000)) << method.toStdString();
        EXPECT_EQ(question.exitCode(), 0) << method.toStdString() << question.readAllStandardError().toStdString();
    }
    EXPECT_EQ(db.sql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                    "AND pid <> pg_backend_pid() AND application_name = 'OrvClndr'")),
              QStringLiteral("1"));
}

} // namespace

namespace {

// The server ends the calendar's connections while the traffic to it is held:
// the follower's new connection waits, and an end request still ends the
// calendar at once instead of when that connect gives up.
TEST(HolidayServerProgram, AnEndWhileTheFollowerConnectsAgainIsNotHeld)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    HoldingProxy proxy(PostgresServer::shared().socketFolder() + QStringLiteral("/.s.PGSQL.5432"));
    ServerCalendar calendar(proxy.through(db.connection()));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calendar.poke(QStringLiteral("1994-06-01")); }, 15000));
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return calendar.said(QStringLiteral("marks of 1994-06 on days 15")); }, 10000));
    proxy.hold();
    ASSERT_EQ(db.sql(QStringLiteral("SELECT count(*) > 0 FROM (SELECT pg_terminate_backend(pid) FROM "
                                    "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()) "
                                    "AS ended")),
              QStringLiteral("t"));
    // The follower looks at its connection four times a second.
    QTest::qWait(1000);
    QElapsedTimer sinceTerm;
    sinceTerm.start();
    ASSERT_EQ(::kill(pid_t(calendar.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(calendar.process().waitForFinished(20000));
    EXPECT_LT(sinceTerm.elapsed(), 2000);
    EXPECT_EQ(calendar.process().exitCode(), 0);
}

} // namespace
