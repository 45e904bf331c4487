#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A throw-away PostgreSQL server of Debian's postgresql package for one test
// program: made by initdb in a temporary folder, run as an ordinary user (the
// postgres account when the tests run as root), listening on a Unix socket in
// that folder only, never on a network address, and stopped at the end.
class PostgresServer
{
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // The one server of the test program, made and started at the first call.
    static PostgresServer &shared();

    // Starts the server (again, on the same data); true once it answers.
    bool start();
    // A fast shutdown: connected programs lose their connections at once.
    void stop();
    [[nodiscard]] bool running() const { return m_server.state() == QProcess::Running; }

    // A new, empty database of its own; returns its connection string.
    [[nodiscard]] QString newDatabase();
    // Runs SQL through the psql client on a connection string; its output
    // (rows on lines, fields by '|', as the sqlite3 shell writes them), or
    // "<failed: ...>" with the error text.
    [[nodiscard]] static QString psql(const QString &connection, const QString &sql);
    [[nodiscard]] QString socketFolder() const { return m_folder; }

private:
    bool runAsServerUser(const QString &program, const QStringList &arguments, QProcess &process) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QProcess m_server;
    int m_databases = 0;
    bool m_made = false;
};
