// Time per navigation step through CommandKey with a linked program attached.
// The calendar window runs here; the subscriber is a separate gdbus process on
// the same (private) session bus, so every step also pays for its notifications.
//
//   dbus-run-session -- env QT_QPA_PLATFORM=offscreen build/bin/bench_navsteps [steps]

#include "benchsupport.h"

#include "calendar/commands/calendarcommands.h"
#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"
#include "state/programstate.h"
#include "platform/link/singleinstance.h"
#include "platform/screen/virtualkeys.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::residentKiB;
using BenchSupport::waitFor;

// Counts by rereading the monitor's whole log each time, so it can be polled while the file grows.
// A log that can't be opened counts as 0, the same as one with no notification yet.
int notificationsIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count("PropertiesChanged"));
}

// run fills this by position, so the order of the fields must match its return statement.
// commandMedianUs stops when CommandKey returns; medianUs, p90Us and maxUs also include the events
// handled after it.
struct Figures
{
    double commandMedianUs;
    double medianUs;
    double p90Us;
    double maxUs;
    double totalMs;
    double cpuUsPerStep;
};

// Counts only the calling thread's CPU time, in microseconds: 2 s and 500000 ns give 2000500. Time
// asleep, other threads and the gdbus process are left out, so both readings of a difference must
// come from the same thread.
double threadCpuUs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// One key press per step; the events it leaves (the repaint above all) run within the step.
Figures run(CalendarCommands *commands, int key, int steps)
{
    std::vector<double> us;
    std::vector<double> commandUs;
    // Reserved up front because commandUs grows between the two readings of a step, where a
    // reallocation would be counted as repaint time.
    us.reserve(size_t(steps));
    commandUs.reserve(size_t(steps));
    QElapsedTimer total;
    total.start();
    const double cpuStart = threadCpuUs();
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer t;
        t.start();
        commands->CommandKey(key, 0);
        commandUs.push_back(double(t.nsecsElapsed()) / 1000.0);
        QCoreApplication::processEvents();
        // The timer was not restarted, so this reading contains the command time as well.
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    const double totalMs = double(total.nsecsElapsed()) / 1e6;
    // An average, unlike the medians, and it includes the loop's own bookkeeping. It is read
    // before the sorts so that they aren't charged to the steps.
    const double cpuUs = (threadCpuUs() - cpuStart) / steps;
    std::sort(us.begin(), us.end());
    std::sort(commandUs.begin(), commandUs.end());
    // Indexes into the sorted times: 200 steps take the median at 100 and p90 at 180. With 10
    // steps p90 is index 9, the same value as the maximum. An empty batch would have no element to
    // read, so steps must be at least 1.
    return {commandUs[commandUs.size() / 2], us[us.size() / 2], us[us.size() * 9 / 10], us.back(), totalMs, cpuUs};
}

} // namespace

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 and is raised to 10, which keeps the division and the
    // indexes in run valid.
    const int steps = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;

    if (SingleInstance::claim() != SingleInstance::Claim::Claimed) {
        std::fputs("bench_navsteps: needs a session bus of its own (run under dbus-run-session)\n", stderr);
        return 1;
    }
    auto *window = new FormCalendar;
    window->show();
    if (!waitFor([] { return Globals.CurrentDate.has_value(); }, 5000) || !window->link()->isPublished()) {
        std::fputs("bench_navsteps: the calendar did not come up on the bus\n", stderr);
        return 1;
    }

    // Declared before the monitor so that it is destroyed after it: on an early return the process
    // ends before its log's directory is removed.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("monitor.txt"));
    QProcess monitor;
    // Written straight to a file, so this process's event loop has no monitor output to read
    // during the timed steps.
    monitor.setStandardOutputFile(log);
    monitor.start(QStringLiteral("gdbus"),
                  {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   QStringLiteral("org.orvan.OrvClndr"), QStringLiteral("--object-path"),
                   QStringLiteral("/FormCalendar")});
    if (!monitor.waitForStarted(5000)) {
        std::fputs("bench_navsteps: gdbus monitor did not start\n", stderr);
        return 1;
    }
    // The subscription is in place once a probe write reaches the subscriber.
    if (!waitFor(
            [&] {
                // Written again on each attempt, since a signal sent before the monitor has
                // subscribed never reaches it.
                window->SetStatus(QStringLiteral("probe"));
                return waitFor([&] { return notificationsIn(log) > 0; }, 200);
            },
            10000)) {
        std::fputs("bench_navsteps: the subscriber received nothing\n", stderr);
        return 1;
    }
    // The condition is never true, so this spends the full 300 ms letting late probe notifications
    // reach the log before they are counted.
    waitFor([] { return false; }, 300);
    const int probes = notificationsIn(log);
    CalendarCommands *commands = window->commands();

    // Its figures are dropped, but its 200 steps still notify and are therefore part of the
    // expected count. Memory is first read after it.
    run(commands, VirtualKey::PageDown, 200); // warm-up, back in time
    const long rssStart = residentKiB();
    const Figures pageUp = run(commands, VirtualKey::PageUp, steps);
    const long rssAfterPageUp = residentKiB();
    const Figures right = run(commands, VirtualKey::Right, steps);
    const long rssAfterRight = residentKiB();
    const Figures pageUp2 = run(commands, VirtualKey::PageUp, steps);
    const long rssAfterSecond = residentKiB();

    // Two notifications per step: the date item, then the status item.
    const int expected = probes + 2 * (200 + 3 * steps);
    QElapsedTimer drain;
    drain.start();
    // With 10000 steps and one probe this waits for 1 + 2 * (200 + 30000) = 60401 entries. After
    // 60 s it gives up, and the figures are still printed, marked as missing some.
    const bool all = waitFor([&] { return notificationsIn(log) >= expected; }, 60000);
    const double drainMs = double(drain.nsecsElapsed()) / 1e6;
    const int received = notificationsIn(log);

    std::printf("steps per batch: %d (a linked gdbus monitor subscribed on the private bus)\n", steps);
    std::printf("per step: median, p90 and max of key handling plus repaint; 'command' = key handling alone; 'cpu' = "
                "main-thread CPU time per step\n");
    std::printf("%-28s median %7.1f us  p90 %7.1f us  max %8.1f us  total %8.1f ms  command %6.1f us  cpu %6.1f us\n",
                "Page Up (full month redraw)", pageUp.medianUs, pageUp.p90Us, pageUp.maxUs, pageUp.totalMs,
                pageUp.commandMedianUs, pageUp.cpuUsPerStep);
    std::printf("%-28s median %7.1f us  p90 %7.1f us  max %8.1f us  total %8.1f ms  command %6.1f us  cpu %6.1f us\n",
                "Right (highlight moves)", right.medianUs, right.p90Us, right.maxUs, right.totalMs,
                right.commandMedianUs, right.cpuUsPerStep);
    std::printf("%-28s median %7.1f us  p90 %7.1f us  max %8.1f us  total %8.1f ms  command %6.1f us  cpu %6.1f us\n",
                "Page Up again", pageUp2.medianUs, pageUp2.p90Us, pageUp2.maxUs, pageUp2.totalMs,
                pageUp2.commandMedianUs, pageUp2.cpuUsPerStep);
    std::printf("resident memory: %ld KiB before, %ld after Page Up, %ld after Right, %ld after Page Up again\n",
                rssStart, rssAfterPageUp, rssAfterRight, rssAfterSecond);
    // The probes are taken off both numbers, leaving only what the steps caused.
    std::printf("subscriber received %d of %d notifications%s (last %.0f ms after the final step)\n", received - probes,
                expected - probes, all ? "" : " -- MISSING", drainMs);
    std::printf("final date: %s\n", qPrintable(window->windowTitle()));

    monitor.kill();
    monitor.waitForFinished(2000);
    // Deleted by hand because a widget must be gone before app is destroyed at the end of main.
    delete window;
    // 2 means that notifications were missing, while 1 is kept for a setup that failed before any
    // step was timed.
    return all ? 0 : 2;
}
