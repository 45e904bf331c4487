// Figures of the date link against the real OrvClndr on the current session bus:
// poke round trip next to a D-Bus Ping of the same process (each Ping taken on
// the idle calendar right after a poke, so that both meet the same machine), and
// poke throughput.
#include "platform/datetime/datetext.h"
#include "platform/link/linkclient.h"
#include "platform/link/linknames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

// Every write the calendar announces, in arrival order.
class Listener : public QObject
{
    Q_OBJECT

public:
    // Both lists grow only while events are processed, which runUntil does. The checks below rely
    // on their order.
    QStringList dates;
    QStringList statuses;

public slots:
    // The parameters follow the PropertiesChanged signal: interface, changed values, names of
    // invalidated properties. One signal may carry both items, so each value is looked at; other
    // properties are ignored.
    void changed(const QString &, const QVariantMap &values, const QStringList &)
    {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key() == LinkNames::DateItem)
                dates.append(it.value().toString());
            else if (it.key() == LinkNames::StatusItem)
                statuses.append(it.value().toString());
        }
    }
};

// The text travels inside a QDBusVariant because Set takes its value as a D-Bus variant; a plain
// string would not match its signature.
QDBusMessage pokeMessage(const QString &text)
{
    QDBusMessage call = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath, Properties,
                                                       QStringLiteral("Set"));
    call << LinkNames::Interface << LinkNames::DateItem << QVariant::fromValue(QDBusVariant(text));
    return call;
}

// The condition is tested before the deadline, so one that becomes true at the last moment still
// counts. False means that the time ran out.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Needs at least one value. An even number gives the mean of the middle two: 10, 20, 40 and 90
// give 30.
double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? double(v[v.size() / 2]) : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// Reads another process's resident memory; -1 when its status cannot be opened, as after its exit,
// or holds no such line.
long rssKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Returns the exit code, so that main can report and leave in one statement.
int fail(const char *what)
{
    std::fprintf(stderr, "linkbench: %s\n", what);
    return 1;
}

} // namespace

// Starts a calendar of its own, links to it, measures single pokes, then sends two bursts and
// closes it. The result is 0 when both bursts came through complete and in order, 2 when not, and
// 1 when the set-up or a round trip failed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int roundTrips = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int burst = argc > 2 ? std::atoi(argv[2]) : 10000;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail("no session bus (run under dbus-run-session)");

    QProcess calendar;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    // A filled LC_ALL would override LANG, so it is emptied for the calendar.
    env.insert(QStringLiteral("LC_ALL"), QString());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    calendar.setProcessEnvironment(env);
    calendar.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    calendar.start(QCoreApplication::applicationDirPath() + QStringLiteral("/OrvClndr"), {});
    if (!calendar.waitForStarted())
        return fail("OrvClndr did not start");

    LinkClient link;
    link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    link.setItem(LinkNames::DateItem);
    // The process has started but may not be on the bus yet, so the link is tried again until it
    // holds or ten seconds are over.
    if (!runUntil([&] { return link.setMode(LinkClient::Mode::Manual); }, 10000))
        return fail("no link to OrvClndr");
    // Lets the start-up caption give way before anything is measured. The result is not used: if
    // the caption stays, the run goes on after ten seconds.
    runUntil([&] { return link.caption().value_or(QString()) != QStringLiteral("Orvan Calendar"); }, 10000);

    Listener listener;
    // Connected only after that wait, so that what the calendar announced before does not enter
    // the lists.
    bus.connect(LinkNames::Service, LinkNames::ObjectPath, Properties, QStringLiteral("PropertiesChanged"), &listener,
                SLOT(changed(QString, QVariantMap, QStringList)));

    // Round trip: poke, then wait for the calendar's own write of the new date.
    const bool sameMonth = qEnvironmentVariableIsSet("SAME_MONTH");
    // The two dates alternate, so each poke in the loop asks for a date other than the one before.
    // Normally they also change the month; SAME_MONTH keeps both in June.
    const QString dates[2] = {QStringLiteral("6/1/1994"),
                              sameMonth ? QStringLiteral("6/2/1994") : QStringLiteral("12/25/1994")};
    QDBusMessage ping = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath,
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    const bool idleBetween = !qEnvironmentVariableIsSet("BACK_TO_BACK");
    std::vector<qint64> pokeNs, pingNs;
    QElapsedTimer timer;
    for (int i = 0; i < roundTrips + 20; ++i) {
        // One poke brings two date notifications, so the target is two more than have arrived. The
        // burst check below counts on the same pair.
        const qsizetype expected = listener.dates.size() + 2;
        timer.start();
        bus.asyncCall(pokeMessage(dates[i % 2]));
        if (!runUntil([&] { return listener.dates.size() >= expected; }))
            return fail("a date notification did not arrive");
        const qint64 poke = timer.nsecsElapsed();
        // Outside the timing: wait until the calendar has also repainted, so
        // that each poke meets an idle calendar as a single poke would, and so
        // does the Ping after it: one answered during a repaint would be no floor.
        if (idleBetween)
            link.caption();
        timer.start();
        bus.call(ping);
        const qint64 pinged = timer.nsecsElapsed();
        // Twenty rounds are run on top of the number asked for, so the medians still rest on the
        // full number.
        if (i >= 20) { // the first ones warm up both sides
            pokeNs.push_back(poke);
            pingNs.push_back(pinged);
        }
    }
    const double pokeMedian = median(pokeNs) / 1000.0;
    const double pingMedian = median(pingNs) / 1000.0;

    // Throughput: every poke a new date, all sent before any answer is read.
    // Run twice: growth that repeats would be a leak, a first rise the heap's high-water mark.
    struct Burst
    {
        double seconds = 0;
        bool inOrder = false;
        int failed = 0;
        qsizetype dates = 0, statuses = 0;
        // The text of the last poke and the date the calendar reports in the end; they must agree.
        QString last, final;
        long rss = 0;
    };
    const long rssBefore = rssKiB(calendar.processId());
    auto runBurst = [&](const QDate &first) {
        Burst result;
        // The order check uses positions from 0, so nothing from the round trips or the burst
        // before may remain.
        listener.dates.clear();
        listener.statuses.clear();
        QStringList poked;
        // The texts are made before the timer starts. With 10,000 pokes the first burst ends on 19
        // May 2021, before the second begins in 2030, so the two share no date.
        for (int i = 1; i <= burst; ++i)
            poked.append(DateText::shortDate(first.addDays(i)));
        std::vector<QDBusPendingCall> pending;
        pending.reserve(size_t(burst));
        timer.start();
        for (const QString &text : poked)
            pending.push_back(bus.asyncCall(pokeMessage(text)));
        // The time runs until the last expected notification, not until the replies, which are
        // waited for untimed.
        const bool all = runUntil([&] { return listener.dates.size() >= 2 * burst; });
        result.seconds = timer.nsecsElapsed() / 1e9;
        // A call without its reply does not yet count as an error, so failures can be counted only
        // after this wait.
        runUntil([&] {
            return std::all_of(pending.begin(), pending.end(),
                               [](const QDBusPendingCall &c) { return c.isFinished(); });
        });
        result.rss = rssKiB(calendar.processId());
        // A missing date or a surplus status already fails the burst. A true value of all also
        // guarantees that every index in the loop below exists.
        result.inOrder = all && listener.statuses.size() == burst;
        // Poke 3 owns dates 6 and 7 and status 3. The loop stops at the first mismatch.
        for (int i = 0; result.inOrder && i < burst; ++i)
            result.inOrder = listener.dates[2 * i] == poked[i] && listener.dates[2 * i + 1] == poked[i]
                && listener.statuses[i] == QStringLiteral("New Date From Link");
        result.failed = int(
            std::count_if(pending.begin(), pending.end(), [](const QDBusPendingCall &c) { return c.isError(); }));
        result.dates = listener.dates.size();
        result.statuses = listener.statuses.size();
        result.last = poked.last();
        result.final = link.request().value_or(QString());
        return result;
    };
    // A braced list is evaluated from left to right, so the 1994 burst is finished before the 2030
    // one clears the lists.
    const Burst bursts[2] = {runBurst(QDate(1994, 1, 1)), runBurst(QDate(2030, 1, 1))};

    std::printf("round trip, median of %d:\n", roundTrips);
    std::printf("  poke -> date notification  %8.1f us\n", pokeMedian);
    std::printf("  Peer.Ping                  %8.1f us\n", pingMedian);
    std::printf("  ratio                      %8.2f x  (goal <= 2)\n", pokeMedian / pingMedian);
    std::printf("throughput, %d pokes, twice; calendar RSS before %ld KiB\n", burst, rssBefore);
    bool ok = true;
    for (const Burst &b : bursts) {
        std::printf("  %.0f pokes/s; %lld dates, %lld statuses, in order: %s, failed pokes: %d; "
                    "final date %s (last poked %s); RSS after %ld KiB\n",
                    burst / b.seconds, static_cast<long long>(b.dates), static_cast<long long>(b.statuses),
                    b.inOrder ? "yes" : "NO", b.failed, qPrintable(b.final), qPrintable(b.last), b.rss);
        ok = ok && b.inOrder && b.failed == 0 && b.final == b.last;
    }

    // The calendar gets ten seconds to end after this; QProcess kills one that is still running
    // when its object is destroyed.
    link.closeSource();
    calendar.waitForFinished(10000);
    return ok ? 0 : 2;
}

#include "linkbench.moc"
