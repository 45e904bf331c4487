/*
 * Finds and ends the calendar through its name on the session bus, answers boxes from a timer, and
 * copies built programs to where a test needs them. The process id behind the bus name links the
 * two views: ownerPid() gets it, programOf() resolves it to a file, and stop() signals it.
 */
#include "clientfixture.h"

#include "common/testsupport.h"
#include "platform/link/linknames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <csignal>

namespace CalendarOnBus {

bool isThere()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(LinkNames::Service).value();
}

qint64 ownerPid()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(LinkNames::Service);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

QString programOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

void stop()
{
    // The first round asks with SIGTERM; a second, with SIGKILL, comes only if the name is still
    // there after five seconds.
    for (int attempt = 0; attempt < 2 && isThere(); ++attempt) {
        // The owner can vanish after isThere(), and kill() with 0 would signal the test's own
        // process group.
        if (const qint64 pid = ownerPid())
            ::kill(pid_t(pid), attempt == 0 ? SIGTERM : SIGKILL);
        TestSupport::waitFor([] { return !isThere(); }, 5000);
    }
}

} // namespace CalendarOnBus

BoxCatcher::BoxCatcher(const QString &objectName)
    : m_name(objectName)
{
    m_poll.setInterval(5);
    // A modal box blocks the test in its own event loop, where timers still fire.
    QObject::connect(&m_poll, &QTimer::timeout, [this] { check(); });
    m_poll.start();
}

void BoxCatcher::check()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName() != m_name)
            continue;
        ++count;
        title = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        } else {
            if (auto *label = w->findChild<QLabel *>(QStringLiteral("LabelBox")))
                text = label->text();
            if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("Command3DCommand_0")))
                ok->click();
        }
    }
}

bool placeProgram(const QString &built, const QString &dir, const QString &name)
{
    const QString source = QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(built);
    const QString copy = QDir(dir).filePath(name);
    // QFile::copy() does not overwrite, so a taken name gives false.
    return QFile::copy(source, copy) && QFile::setPermissions(copy, QFile::permissions(source));
}
