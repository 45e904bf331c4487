#include "testsupport.h"

#include "clock.h"
#include "programstate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace TestSupport {

void resetProgram(const QDate &today)
{
    ResetGlobals();
    Clock::setToday(today);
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
