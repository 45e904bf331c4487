/*
 * Starts a private X server with a window manager on it, and reads window properties and positions
 * back from that screen. The start runs in a fixed order: the server reports its display number,
 * DISPLAY is set from it, and then the window manager is started and polled until it has announced
 * itself. The XTools functions run xprop and xwininfo and parse their text; these programs find
 * the screen through the same DISPLAY, so they need a started session.
 */
#include "common/desktopsession.h"

#include "common/testsupport.h"

#include <QDeadlineTimer>
#include <functional>

#include <csignal>
#include <sys/prctl.h>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace {

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0,
// and once more after the last sleep. A slow condition can overrun the timeout.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A test program that dies still takes its X server and window manager with it.
void diesWithTheTest(QProcess &process)
{
    // The modifier runs in the child between fork and exec, and the death signal setting survives
    // the exec. It must be set before the process is started.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Asks politely first and kills after five seconds without an exit. A process that never started
// returns at once, so this can be called again or after a failed start.
void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

DesktopSession::~DesktopSession()
{
    stop();
}

bool DesktopSession::start(QString *error)
{
    // -displayfd 1: the server picks a free display and writes its number to
    // standard output once it accepts connections.
    diesWithTheTest(m_server);
    // Standard output must carry nothing but the display number, so error output is kept apart
    // from it.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-dpi"), QStringLiteral("96"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The number may arrive in pieces, so it is gathered here until the newline shows that it is
    // whole: "1" could still become "12".
    QByteArray number;
    const bool started = m_server.waitForStarted(5000)
        && waitUntil(
                             [&] {
                                 m_server.waitForReadyRead(50);
                                 number += m_server.readAllStandardOutput();
                                 // A server that has exited also ends the wait, rather than using
                                 // up the ten seconds. The newline is therefore tested again
                                 // afterwards to tell the two cases apart.
                                 return number.contains('\n') || m_server.state() == QProcess::NotRunning;
                             },
                             10000)
        && number.contains('\n');
    if (!started) {
        *error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        stop();
        return false;
    }
    // "99" and a newline become ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // Set in this process too, so that the tools run by XTools and the application created later
    // reach this server.
    qputenv("DISPLAY", m_display.toLocal8Bit());

    diesWithTheTest(m_windowManager);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Configuration and cache directories of its own keep the user's openbox settings out of the
    // tests.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // The window manager is up once it names itself on the root window.
    const bool managing = m_windowManager.waitForStarted(5000)
        && waitUntil(
                              [this] {
                                  // The process state is tested first, so xprop is not run for a
                                  // window manager that is not running.
                                  return m_windowManager.state() == QProcess::Running
                                      && !XTools::rootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).isEmpty()
                                      && !XTools::rootProperty(QStringLiteral("_NET_SUPPORTED")).isEmpty();
                              },
                              20000);
    if (!managing) {
        *error = QStringLiteral("openbox did not take the screen: ") + m_windowManager.errorString();
        stop();
        return false;
    }
    return true;
}

void DesktopSession::stop()
{
    // The window manager goes first, while the server it is connected to is still up.
    end(m_windowManager);
    end(m_server);
}

namespace XTools {

// Gives nullopt when the program cannot start, takes over five seconds, crashes or returns a
// non-zero code. A successful run without output gives an empty string instead.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

namespace {

// "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5" gives the four texts "1", "1", "20" and "5". Text
// values keep their quotes, and a comma inside one splits it.
QStringList valuesOf(const std::optional<QString> &output)
{
    // "NAME(TYPE) = a, b, c" or "NAME(WINDOW): window id # 0x123"; anything else
    // ("NAME:  not found.", "no such atom") has no values.
    static const QRegularExpression line(QStringLiteral("^\\S+\\(\\w+\\)(?: = |: )(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    if (!output)
        return {};
    const QRegularExpressionMatch match = line.match(output->trimmed());
    if (!match.hasMatch())
        return {};
    QStringList values;
    for (const QString &value : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << value.trimmed();
    return values;
}

// Takes the first hexadecimal number, so "window id # 0x1c00003" works as well as a bare id. 0
// stands for no window.
quint64 windowIdIn(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    const QRegularExpressionMatch match = hex.match(text);
    return match.hasMatch() ? match.captured().toULongLong(nullptr, 16) : 0;
}

QString idText(quint64 window)
{
    return QStringLiteral("0x") + QString::number(window, 16);
}

} // namespace

// An empty list can mean a property that is not set, a window that is gone or a failed xprop run;
// callers cannot tell these apart.
QStringList property(quint64 window, const QString &name)
{
    return valuesOf(run(QStringLiteral("xprop"), {QStringLiteral("-id"), idText(window), name}));
}

QStringList rootProperty(const QString &name)
{
    return valuesOf(run(QStringLiteral("xprop"), {QStringLiteral("-root"), name}));
}

QList<quint64> clientWindows()
{
    QList<quint64> windows;
    for (const QString &id : rootProperty(QStringLiteral("_NET_CLIENT_LIST")))
        windows << windowIdIn(id);
    return windows;
}

// Runs xprop once for the list and once more for each window up to the match. Windows that do not
// state a process id are passed over, and the first match wins.
std::optional<quint64> clientWindowOf(qint64 pid)
{
    for (const quint64 window : clientWindows()) {
        const QStringList owner = property(window, QStringLiteral("_NET_WM_PID"));
        if (!owner.isEmpty() && owner.first().toLongLong() == pid)
            return window;
    }
    return std::nullopt;
}

std::optional<QRect> clientRect(quint64 window)
{
    const auto info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), idText(window)});
    if (!info)
        return std::nullopt;
    // The name goes into the pattern as it is, so it must not hold characters special to regular
    // expressions. The optional minus sign allows for windows partly off the screen.
    auto field = [&info](const char *name) -> std::optional<int> {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = re.match(*info);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto w = field("Width");
    const auto h = field("Height");
    if (!x || !y || !w || !h)
        return std::nullopt;
    return QRect(*x, *y, *w, *h);
}

std::optional<QRect> frameRect(quint64 window)
{
    const auto client = clientRect(window);
    const QStringList extents = property(window, QStringLiteral("_NET_FRAME_EXTENTS"));
    // The four extents are read by index below, so another count is refused. A client at 100,120
    // of size 200x150 with extents 1, 1, 20, 5 gives a frame at 99,100 of size 202x175.
    if (!client || extents.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return client->adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
}

// Returns the ICCCM numbers, 3 for iconic and 1 for normal; 0 also covers a failed run or a window
// without the property. The whole output is searched because xprop prints this property over
// several lines, which valuesOf does not split into fields.
int wmState(quint64 window)
{
    const auto output = run(QStringLiteral("xprop"),
                            {QStringLiteral("-id"), idText(window), QStringLiteral("WM_STATE")});
    if (!output)
        return 0;
    if (output->contains(QStringLiteral("Iconic")))
        return 3;
    if (output->contains(QStringLiteral("Normal")))
        return 1;
    return 0;
}

bool hasNetState(quint64 window, const QString &state)
{
    // Compares whole atom names, so the state must be given in full, such as _NET_WM_STATE_HIDDEN.
    return property(window, QStringLiteral("_NET_WM_STATE")).contains(state);
}

quint64 activeWindow()
{
    const QStringList active = rootProperty(QStringLiteral("_NET_ACTIVE_WINDOW"));
    return active.isEmpty() ? 0 : windowIdIn(active.first());
}

// By the EWMH standard this list runs from the bottom window to the top one, so the last entry is
// the topmost.
QList<quint64> stacking()
{
    QList<quint64> windows;
    for (const QString &id : rootProperty(QStringLiteral("_NET_CLIENT_LIST_STACKING")))
        windows << windowIdIn(id);
    return windows;
}

} // namespace XTools
