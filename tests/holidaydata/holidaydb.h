#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Helpers of the holiday tests: the sqlite3 shell as the other program, and
// database files in a directory of the test's own; the same on a PostgreSQL
// server, with psql as the other program.
class DatabaseEngine;
class PostgresEngine;
class RecordSet;

namespace HolidayDb {

// Runs SQL through the sqlite3 shell on a file; returns its output trimmed, or
// "<failed: ...>" with the error text.
QString sqlite(const QString &path, const QString &sql);

// A copy of tests/data/holidays-fixture.sql as a database file at `path`.
void createFixture(const QString &path);

// The Counters of a query's rows, in order.
QList<qint64> countersOf(const RecordSet &set);

enum class Engine { Sqlite, Postgres };
std::ostream &operator<<(std::ostream &os, Engine engine);
inline const Engine BothEngines[] = {Engine::Sqlite, Engine::Postgres};

// A fresh, empty holiday database of one engine: a file in a folder of its own,
// or a database of its own on the test program's server.
class TestDatabase
{
public:
    explicit TestDatabase(Engine engine);
    ~TestDatabase();

    [[nodiscard]] Engine kind() const { return m_kind; }
    [[nodiscard]] const DatabaseEngine &engine() const;
    // What record sets and the service are given as the database name.
    [[nodiscard]] QString name() const { return m_name; }
    // SQL through the other program of the engine (sqlite3, psql), its output as sqlite() gives it.
    [[nodiscard]] QString sql(const QString &text) const;
    // The fixture's twelve holidays, the next Counter 13.
    void createFixture();
    [[nodiscard]] std::unique_ptr<RecordSet> recordSet() const;
    // The connection string on the server.
    [[nodiscard]] const QString &connection() const { return m_connection; }

private:
    Engine m_kind;
    QTemporaryDir m_dir;
    QString m_name;
    QString m_connection;
    std::unique_ptr<PostgresEngine> m_server;
};

} // namespace HolidayDb
