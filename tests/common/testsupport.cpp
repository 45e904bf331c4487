#include "common/testsupport.h"

#include "platform/datetime/clock.h"
#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

namespace TestSupport {

void resetProgram(const QDate &today)
{
    ResetGlobals();
    Clock::setToday(today);
    // A settings file of its own for every test: what one window saves on
    // closing never reaches the next test, nor a test running beside it.
    static std::unique_ptr<QTemporaryDir> appDir;
    appDir = std::make_unique<QTemporaryDir>();
    Globals.AppPath = appDir->path() + QLatin1Char('/');
    // The holiday database of a window under test is created there as well.
    Globals.DatabasePath = Globals.AppPath;
}

QString programPath(const QString &name)
{
    // Each start runs a copy in a directory of its own: the program keeps its
    // settings beside itself, and tests running side by side must not share them.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    const QString built = QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(name);
    auto dir = std::make_unique<QTemporaryDir>();
    const QString copy = dir->filePath(name);
    if (!QFile::copy(built, copy))
        return built;
    QFile::setPermissions(copy, QFile::permissions(built));
    // A copy speaks the user's language as the built program does.
    const QDir builtDir = QFileInfo(built).dir();
    for (const QString &catalogue : builtDir.entryList({QStringLiteral("orvan_*.qm")}, QDir::Files))
        QFile::copy(builtDir.filePath(catalogue), dir->filePath(catalogue));
    dirs.push_back(std::move(dir));
    return copy;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void store(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace TestSupport
