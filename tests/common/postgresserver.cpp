/*
 * Makes a PostgreSQL data directory once, runs the server on it as a child process and talks to it
 * through psql. shared hands out one server, starting it when it is down; newDatabase then gives a
 * test a connection string, which psql and the program under test can use. Databases outlive stop
 * and a later start, because both work on the same folder. newDatabase needs a running server,
 * while psql is static and depends only on its connection string.
 */
#include "common/postgresserver.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Bin = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString Superuser = QStringLiteral("orvan");

// The account the server runs as: the tests' own, or postgres for root.
const passwd *serverAccount()
{
    // Null means that the programs start under the current account. The record lies in getpwnam's
    // static storage, so callers use it at once and do not keep it.
    return ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr;
}

} // namespace

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer()
{
    // Members are destroyed after this body, so the server has ended before its folder is removed.
    stop();
}

namespace {

// Stops the shared server when the tests have run, before the run's folder goes.
class ServerEnvironment : public testing::Environment
{
public:
    // GoogleTest owns and deletes the environment; the server it points to is not deleted with it.
    explicit ServerEnvironment(PostgresServer *server)
        : m_server(server)
    {}
    void TearDown() override { m_server->stop(); }

private:
    PostgresServer *m_server;
};

} // namespace

PostgresServer &PostgresServer::shared()
{
    static PostgresServer *server = nullptr;
    if (!server) {
        server = new PostgresServer;
        testing::AddGlobalTestEnvironment(new ServerEnvironment(server));
    }
    // A test may have stopped the server, so this is checked at each call and not only at the
    // first.
    if (!server->running())
        server->start();
    return *server;
}

bool PostgresServer::runAsServerUser(const QString &program, const QStringList &arguments, QProcess &process) const
{
    // Error output joins standard output, so readAll shows initdb's complaints and the log file
    // gets the server's messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (const passwd *account = serverAccount()) {
        // setpriv replaces itself with the program, so the process id stays valid for the signal
        // in stop. The "--" keeps the program's own options, such as -D, from being read as
        // setpriv's.
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(account->pw_uid),
                                  QStringLiteral("--regid=%1").arg(account->pw_gid), QStringLiteral("--clear-groups"),
                                  QStringLiteral("--"), program}
                          + arguments);
    } else {
        process.start(program, arguments);
    }
    // True says only that the process began, not that it does its work; start checks that
    // separately.
    return process.waitForStarted(10000);
}

bool PostgresServer::start()
{
    if (running())
        return true;
    // A failure on the way leaves m_made false, so the next call begins again in a new folder.
    if (!m_made) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        m_folder = m_dir->filePath(QStringLiteral("server"));
        QDir().mkpath(m_folder);
        // The server's account must reach its folder through ours.
        for (QString dir = m_folder; dir != QStringLiteral("/") && dir.startsWith(QDir::tempPath());
             dir = QFileInfo(dir).absolutePath()) {
            ::chmod(QFile::encodeName(dir).constData(), dir == m_folder ? 0700 : 0711);
        }
        // The server insists on owning its data directory, so the account that runs initdb must be
        // able to create it in here.
        if (const passwd *account = serverAccount()) {
            if (::chown(QFile::encodeName(m_folder).constData(), account->pw_uid, account->pw_gid) != 0)
                return false;
        }
        QProcess initdb;
        // With "trust" no password is asked for, so the connection strings carry none. Skipping
        // the sync, like fsync=off below, saves time at the price of data that may not survive a
        // machine crash, which throw-away data can afford.
        if (!runAsServerUser(Bin + QStringLiteral("initdb"),
                             {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-A"),
                              QStringLiteral("trust"), QStringLiteral("-U"), Superuser,
                              QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C.UTF-8"),
                              QStringLiteral("--no-sync")},
                             initdb)
            || !initdb.waitForFinished(120000) || initdb.exitCode() != 0) {
            qWarning("initdb failed: %s", initdb.readAll().constData());
            return false;
        }
        m_made = true;
    }
    // Has to be set before the process starts; appending keeps the messages of earlier starts.
    m_server.setStandardOutputFile(m_folder + QStringLiteral("/log"), QIODevice::Append);
    if (!runAsServerUser(Bin + QStringLiteral("postgres"),
                         {QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-c"),
                          QStringLiteral("listen_addresses="), QStringLiteral("-k"), m_folder, QStringLiteral("-c"),
                          QStringLiteral("fsync=off"), QStringLiteral("-c"), QStringLiteral("max_connections=200")},
                         m_server))
        return false;
    // A host that begins with a slash is taken as the folder of the Unix socket, the one given by
    // -k above.
    const QString admin = QStringLiteral("host=%1 user=%2 dbname=postgres").arg(m_folder, Superuser);
    // The process runs before it accepts connections, so the query is repeated until it is
    // answered. Asking running first spares a psql call when the server has already died.
    return TestSupport::waitFor(
        [&] { return running() && psql(admin, QStringLiteral("SELECT 1")) == QStringLiteral("1"); }, 30000);
}

void PostgresServer::stop()
{
    if (!running())
        return;
    ::kill(pid_t(m_server.processId()), SIGINT);
    // Killing is the last resort; the next start then has to recover the data first.
    if (!m_server.waitForFinished(30000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QString PostgresServer::newDatabase()
{
    // The number goes up even when creation fails and is not reset by a restart, so names do not
    // collide with databases still on disk: holidays1, holidays2 and so on.
    const QString name = QStringLiteral("holidays%1").arg(++m_databases);
    const QString admin = QStringLiteral("host=%1 user=%2 dbname=postgres").arg(m_folder, Superuser);
    // With -q a successful CREATE prints nothing, so text here is an error.
    const QString made = psql(admin, QStringLiteral("CREATE DATABASE %1").arg(name));
    if (!made.isEmpty())
        qWarning("%s", qPrintable(made));
    return QStringLiteral("host=%1 user=%2 dbname=%3").arg(m_folder, Superuser, name);
}

QString PostgresServer::psql(const QString &connection, const QString &sql)
{
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The server's own messages, untranslated, whatever the machine's language.
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lc_messages=C"));
    shell.setProcessEnvironment(env);
    // -X ignores a user's psqlrc, and -A, -t and -F leave bare rows such as 1|a. Without
    // ON_ERROR_STOP psql would carry on after an error and still exit with 0.
    shell.start(Bin + QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                 QStringLiteral("-F"), QStringLiteral("|"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 connection});
    shell.write(sql.toUtf8());
    shell.closeWriteChannel();
    // Also taken when psql could not start. A psql still running is killed as the QProcess goes
    // out of scope.
    if (!shell.waitForFinished(60000))
        return QStringLiteral("<failed: psql did not end>");
    const QString out = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    if (shell.exitCode() != 0)
        return QStringLiteral("<failed: ") + QString::fromUtf8(shell.readAllStandardError()).trimmed()
            + QLatin1Char('>');
    return out;
}
