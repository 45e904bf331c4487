/*
 * Gives tests a holiday database on SQLite or PostgreSQL behind one interface. The engine passed
 * to the constructor settles the database name and, for PostgreSQL, the connection and the engine
 * object; the SQL, fixture and record set methods then go by these. Both fixtures come from one
 * SQL file: SQLite runs it whole, while PostgreSQL takes only its INSERT lines, after a refreshed
 * record set has made the table.
 */
#include "holidaydata/holidaydb.h"

#include "holidaydata/holiday.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "common/freshdatabase.h"
#include "common/postgresserver.h"

#include <gtest/gtest.h>

#include <QFile>

namespace HolidayDb {

namespace {

QString fixtureText()
{
    QFile fixture(QStringLiteral(ORV_TEST_DATA "/holidays-fixture.sql"));
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    return QString::fromUtf8(fixture.readAll());
}

} // namespace

// A failure comes back as text, "<failed: ...>", so a test comparing the output shows the error in
// its report.
QString sqlite(const QString &path, const QString &sql)
{
    const TestSupport::SqlResult result = TestSupport::runSql(path, sql);
    if (result.exitCode != 0)
        return QStringLiteral("<failed: ") + result.err.trimmed() + QLatin1Char('>');
    return result.out.trimmed();
}

void createFixture(const QString &path)
{
    ASSERT_EQ(sqlite(path, fixtureText()), QString());
}

QList<qint64> countersOf(const RecordSet &set)
{
    QList<qint64> counters;
    for (int row = 0; row < set.recordCount(); ++row)
        counters << set.fieldAt(row, HolidayFields::Counter).toLongLong();
    return counters;
}

std::ostream &operator<<(std::ostream &os, Engine engine)
{
    return os << (engine == Engine::Sqlite ? "Sqlite" : "Postgres");
}

TestDatabase::TestDatabase(Engine engine)
    : m_kind(engine)
{
    if (engine == Engine::Sqlite) {
        m_name = m_dir.filePath(QStringLiteral("holidays.mdb"));
        return;
    }
    PostgresServer &server = PostgresServer::shared();
    EXPECT_TRUE(server.running());
    m_connection = server.newDatabase();
    m_server = std::make_unique<PostgresEngine>(m_connection);
    m_name = m_server->databaseName(QString());
}

TestDatabase::~TestDatabase() = default;

const DatabaseEngine &TestDatabase::engine() const
{
    static const SqliteEngine sqliteEngine;
    if (m_server)
        return *m_server;
    return sqliteEngine;
}

QString TestDatabase::sql(const QString &text) const
{
    return m_kind == Engine::Sqlite ? sqlite(m_name, text) : PostgresServer::psql(m_connection, text);
}

void TestDatabase::createFixture()
{
    if (m_kind == Engine::Sqlite) {
        HolidayDb::createFixture(m_name);
        return;
    }
    // The program makes the table; the fixture's rows go in as another program writes them.
    {
        // The block destroys this record set before the rows are inserted.
        auto set = recordSet();
        ASSERT_TRUE(set->refresh()) << set->status().cause.toStdString();
    }
    QStringList inserts;
    for (const QString &line : fixtureText().split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("INSERT")))
            inserts << line;
    }
    // Rows inserted with a counter of their own do not advance the sequence; set to 12, it gives
    // 13 next. The \g /dev/null discards the value setval returns, which would otherwise break the
    // comparison with empty output below.
    inserts << QStringLiteral("SELECT setval(pg_get_serial_sequence('holidays', 'counter'), 12) \\g /dev/null");
    ASSERT_EQ(sql(inserts.join(QLatin1Char('\n'))), QString());
}

std::unique_ptr<RecordSet> TestDatabase::recordSet() const
{
    auto set = std::make_unique<RecordSet>(engine());
    set->setDatabaseName(m_name);
    return set;
}

} // namespace HolidayDb
