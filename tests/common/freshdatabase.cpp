/*
 * Points the program's database path at a temporary directory for one object's lifetime, and runs
 * SQL through a child sqlite3 process. The constructor saves the old path before setting its own,
 * so nested objects have to end in reverse order. runSql takes any file path and needs no such
 * object.
 */
#include "common/freshdatabase.h"

#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace TestSupport {

FreshDatabase::FreshDatabase()
    : m_previous(Globals.DatabasePath)
{
    EXPECT_TRUE(m_dir.isValid()) << m_dir.errorString().toStdString();
    Globals.DatabasePath = directory();
}

FreshDatabase::~FreshDatabase()
{
    Globals.DatabasePath = m_previous;
}

QString FreshDatabase::directory() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString FreshDatabase::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

SqlResult runSql(const QString &file, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    SqlResult result;
    if (!shell.waitForStarted()) {
        ADD_FAILURE() << "sqlite3 did not start (scripts/setup installs it): " << shell.errorString().toStdString();
        return result;
    }
    shell.write(sql.toUtf8());
    // The shell reads its SQL up to the end of input; left open, it would wait until the 30
    // seconds are up.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(30000)) {
        ADD_FAILURE() << "sqlite3 did not finish";
        shell.kill();
        shell.waitForFinished();
        return result;
    }
    // A crashed shell has no usable exit code, so it gives -1, as the early returns do.
    result.exitCode = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    result.out = QString::fromUtf8(shell.readAllStandardOutput());
    result.err = QString::fromUtf8(shell.readAllStandardError());
    return result;
}

} // namespace TestSupport
