/*
 * Asks the X server and the window manager about windows by starting command-line tools and
 * parsing the text they print. Most queries go through run(), then valuesOf() cuts the printed
 * property into values and windowIdIn() turns an id's text into a number. Nothing is kept between
 * calls, so two queries in a row may see different states of the desktop, and a window may vanish
 * between them. Failures come back as an empty value, a zero or a text, not as an exception.
 */
#include "common/xtools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace XTools {

std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // waitForFinished() is also false when the tool could not start. A tool still running after 5
    // seconds is killed as the QProcess goes out of scope.
    if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    const QString step = QStringLiteral("xdotool ") + arguments.join(QLatin1Char(' '));
    // No exit code exists yet when the tool failed to start or ran out of time, so Qt's own error
    // text gives the reason.
    if (!tool.waitForFinished(5000))
        return step + QStringLiteral(": ") + tool.errorString();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return step + QStringLiteral(": exit ") + QString::number(tool.exitCode()) + QStringLiteral(", ")
            + QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    return {};
}

namespace {

// The text is trimmed first, then matched as a whole, line breaks included:
// "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 24, 1" gives "1", "1", "24", "1". Failed output and a
// property without values both end as an empty list.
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

// Searches anywhere in the text because the first value of a window list still carries its label:
// "window id # 0x1e00007" gives 0x1e00007, later ones are bare ids. Zero stands for no id.
quint64 windowIdIn(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    const QRegularExpressionMatch match = hex.match(text);
    return match.hasMatch() ? match.captured().toULongLong(nullptr, 16) : 0;
}

QString idText(quint64 window)
{
    // The prefix marks the digits as hexadecimal for the tools: window 255 becomes "0xff", where a
    // bare "10" would be read as decimal.
    return QStringLiteral("0x") + QString::number(window, 16);
}

} // namespace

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

// Returns the first match in the window manager's order, so a process with several windows gets
// its earliest one. Windows that announce no process id are passed over.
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
    // The minus sign is allowed since a window may lie partly left of or above the screen.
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

// The extents widen the client area on each side: a client at (100, 100) of 200 x 100 with extents
// 1, 1, 24, 1 gives a frame at (99, 76) of 202 x 125.
std::optional<QRect> frameRect(quint64 window)
{
    const auto client = clientRect(window);
    const QStringList extents = property(window, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (!client || extents.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return client->adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
}

// Searches the raw output, since xprop breaks the line right after "WM_STATE(WM_STATE):" and
// valuesOf() wants a space there.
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
    // Compares whole list entries, so the state must be the full atom name, such as
    // _NET_WM_STATE_FULLSCREEN.
    return property(window, QStringLiteral("_NET_WM_STATE")).contains(state);
}

quint64 activeWindow()
{
    const QStringList active = rootProperty(QStringLiteral("_NET_ACTIVE_WINDOW"));
    return active.isEmpty() ? 0 : windowIdIn(active.first());
}

QList<quint64> stacking()
{
    QList<quint64> windows;
    for (const QString &id : rootProperty(QStringLiteral("_NET_CLIENT_LIST_STACKING")))
        windows << windowIdIn(id);
    return windows;
}

QString stateReport(qint64 pid)
{
    QString report;
    const auto focus = run(QStringLiteral("xdotool"),
                           {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
    report += QStringLiteral("focus: %1\n").arg(focus ? focus->trimmed() : QStringLiteral("<unknown>"));
    report += QStringLiteral("active window: %1\n").arg(idText(activeWindow()));
    const auto owned = clientWindowOf(pid);
    report += QStringLiteral("the program's window: %1\n").arg(owned ? idText(*owned) : QStringLiteral("<none>"));
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"),
              {QStringLiteral("-q"), QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(pid),
               QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (gdb.waitForFinished(30000) && gdb.exitCode() == 0)
        return report + QString::fromLocal8Bit(gdb.readAll());
    // Attaching may be refused (ptrace scope); the kernel still tells what each thread waits in.
    const QString task = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &thread : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile wchan(task + QLatin1Char('/') + thread + QStringLiteral("/wchan"));
        QFile stat(task + QLatin1Char('/') + thread + QStringLiteral("/stat"));
        const QString waits = wchan.open(QIODevice::ReadOnly) ? QString::fromLatin1(wchan.readAll()) : QString();
        // Fields 1 to 2, counted from zero, are the thread's name and state: "123 (name) S 1"
        // gives "(name) S".
        const QString state = stat.open(QIODevice::ReadOnly)
            ? QString::fromLatin1(stat.readAll()).section(QLatin1Char(' '), 1, 2)
            : QString();
        report += QStringLiteral("thread %1 %2 waits in %3\n").arg(thread, state, waits);
    }
    return report;
}

} // namespace XTools
