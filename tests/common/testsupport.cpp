#include "testsupport.h"

#include "clock.h"
#include "programstate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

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
}

QString programPath(const QString &name)
{
    const QByteArray dir = qgetenv("ORV_BIN_DIR");
    return QDir(QString::fromLocal8Bit(dir)).filePath(name);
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
