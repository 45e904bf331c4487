// The holiday database on a PostgreSQL server beside the SQLite file, in one run.
//
//   bench_server make DATABASE        the table as the program makes it (a file, or a
//                                      connection string); bench/run-server-bench fills it
//   bench_server months DATABASE [STEPS]
//                                      a month step with marks, as the calendar takes it
//                                      (its holiday side: the check for others' changes and
//                                      the month's marked days), median and 90th percentile
//   bench_server open DATABASE [RUNS]  the schedule opening: a new record set, the query by
//                                      date, the position on the calendar's date and the
//                                      first screen of rows (median of RUNS; the first, which
//                                      logs in to a server, apart)
//   bench_server sort DATABASE [RUNS]  on an open schedule, the sort by Description and back
//                                      by date, each with its first screen (medians)
//   bench_server follow DATABASE [ADDS]
//                                      a server only: the delay from another connection's
//                                      add to its mark in the calendar and its row in an open
//                                      schedule, quiet and under a change every 30 ms
//   bench_server delayed CONNECTION SOCKET [STEPS]
//                                      the server behind a proxy that delays each packet by
//                                      100 ms (SOCKET: the server's .s.PGSQL.5432): the
//                                      window's answers while a step's marks are on their
//                                      way (each time the calendar is asked meanwhile), and
//                                      the time from the step until its marks are in
//
// Run with QT_QPA_PLATFORM=offscreen; bench/run-server-bench makes both databases and a
// throw-away server, and prints the figures side by side.

#include "benchsupport.h"
#include "common/holdingproxy.h"

#include "calendar/calendarholidays.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/engines/postgres/postgresschema.h"

#include <QApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// A name with '=' is a server's connection string, as in the settings.
void useDatabase(const QString &database)
{
    UseDatabaseServer(database.contains(QLatin1Char('=')) ? database : QString());
}

int make(const QString &database)
{
    if (!HolidayEngine().isFile()) {
        // As an office's administrator makes it, with the description index of server-setup.
        DatabaseStatus status;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("setup"));
            status = static_cast<const PostgresEngine &>(HolidayEngine()).connect(db);
            if (status)
                status = PostgresSchema::setUp(static_cast<const PostgresEngine &>(HolidayEngine()), db, {}).status;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        if (!status) {
            std::fprintf(stderr, "bench_server: %s\n", qPrintable(status.cause));
            return 1;
        }
        return 0;
    }
    RecordSet creator;
    creator.setDatabaseName(database);
    if (!creator.refresh()) {
        std::fprintf(stderr, "bench_server: %s\n", qPrintable(creator.status().cause));
        return 1;
    }
    return 0;
}

// Steps to the month of `day` and waits until its marks are in, as the window
// does: asked again each time an answer arrives. Each ask's time goes to `asks`.
bool stepUntilMarked(CalendarHolidays &holidays, const QDate &day, std::vector<double> &asks, MonthMarks &marks)
{
    QElapsedTimer ask;
    ask.start();
    marks = holidays.marksOf(day);
    asks.push_back(double(ask.nsecsElapsed()) / 1e6);
    QElapsedTimer waited;
    waited.start();
    while (!holidays.hasMonth(day)) {
        if (waited.elapsed() > 30000)
            return false;
        QEventLoop arrived;
        QObject::connect(&holidays, &CalendarHolidays::marksChanged, &arrived, &QEventLoop::quit);
        QTimer::singleShot(1000, &arrived, &QEventLoop::quit);
        arrived.exec();
        ask.start();
        marks = holidays.marksOf(day);
        asks.push_back(double(ask.nsecsElapsed()) / 1e6);
    }
    return true;
}

int countMarked(const MonthMarks &marks)
{
    int marked = 0;
    for (const DayMark mark : marks)
        marked += mark != DayMark::None ? 1 : 0;
    return marked;
}

// Steps months on from January 1995, each timed until its marks are in.
bool stepMonths(CalendarHolidays &holidays, int steps, std::vector<double> &asks, std::vector<double> &ms, int &marked)
{
    MonthMarks marks{};
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!stepUntilMarked(holidays, QDate(1995, 1, 15).addMonths(i), asks, marks))
            return false;
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        marked += countMarked(marks);
    }
    return true;
}

int months(const QString &database, int steps)
{
    CalendarHolidays holidays(database);
    std::vector<double> asks;
    MonthMarks marks{};
    // A server answers on a thread: the first answer is the connect, not timed.
    if (!stepUntilMarked(holidays, QDate(1995, 1, 15), asks, marks)) {
        std::fprintf(stderr, "bench_server: no marks from %s\n", qPrintable(database));
        return 1;
    }
    std::vector<double> ms;
    int marked = 0;
    if (!stepMonths(holidays, steps, asks, ms, marked))
        return 1;
    std::printf("month step with marks: median %.3f ms, p90 %.3f ms (%d steps, %d days marked)\n",
                BenchSupport::median(ms), BenchSupport::percentile(ms, 90), steps, marked);
    return marked > 0 ? 0 : 1;
}

int delayed(const QString &connection, const QString &socket, int steps)
{
    if (steps < 1) {
        std::fprintf(stderr, "bench_server: delayed takes one step or more\n");
        return 2;
    }
    HoldingProxy proxy(socket);
    const QString through = proxy.through(connection);
    UseDatabaseServer(through);
    CalendarHolidays holidays(through);
    std::vector<double> asks;
    MonthMarks marks{};
    if (!stepUntilMarked(holidays, QDate(1995, 1, 15), asks, marks)) {
        std::fprintf(stderr, "bench_server: no marks through the proxy\n");
        return 1;
    }
    proxy.setDelayMs(100);
    asks.clear();
    std::vector<double> arrivals;
    int marked = 0;
    if (!stepMonths(holidays, steps, asks, arrivals, marked))
        return 1;
    std::printf("100 ms link: the window's answer median %.3f ms, max %.3f ms (%zu asks); marks in after median "
                "%.0f ms, p90 %.0f ms (%d steps, %d days marked)\n",
                BenchSupport::median(asks), *std::max_element(asks.begin(), asks.end()), asks.size(),
                BenchSupport::median(arrivals), BenchSupport::percentile(arrivals, 90), steps, marked);
    return marked > 0 ? 0 : 1;
}

// The grid's first screen around the current row.
void readScreen(const RecordSet &set)
{
    const int first = std::max(0, set.absolutePosition() - 15);
    for (int row = first; row < std::min(set.recordCount(), first + 30); ++row)
        (void)set.holidayAt(row);
}

int open(const QString &database, int runs)
{
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        RecordSet set;
        set.keepServerConnection();
        set.setDatabaseName(database);
        HolidayQueryState state;
        if (!RequeryHolidays(set, state, QDate(2001, 6, 1))) {
            std::fprintf(stderr, "bench_server: %s\n", qPrintable(set.status().cause));
            return 1;
        }
        PositionOnOpen(set, -1, QDate(2001, 6, 1));
        readScreen(set);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = set.recordCount();
    }
    std::printf("schedule opening: median %.1f ms, first %.1f ms (%d rows, %d runs)\n", BenchSupport::median(ms),
                ms.front(), rows, runs);
    return 0;
}

int sort(const QString &database, int runs)
{
    RecordSet set;
    set.keepServerConnection();
    set.setDatabaseName(database);
    HolidayQueryState byDate;
    if (!RequeryHolidays(set, byDate, QDate(2001, 6, 1)))
        return 1;
    PositionOnOpen(set, -1, QDate(2001, 6, 1));
    HolidayQueryState byDescription;
    byDescription.SortBy = HolidayQueryState::ByDescription;
    std::vector<double> description;
    std::vector<double> date;
    for (int run = 0; run < runs; ++run) {
        for (auto *state : {&byDescription, &byDate}) {
            QElapsedTimer timer;
            timer.start();
            if (!RequeryHolidays(set, *state, QDate(2001, 6, 1)))
                return 1;
            readScreen(set);
            (state == &byDate ? date : description).push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("sort by Description: median %.1f ms; by date again: median %.1f ms (%d rows, %d runs)\n",
                BenchSupport::median(description), BenchSupport::median(date), set.recordCount(), runs);
    return 0;
}

using Clock = std::chrono::steady_clock;

QDate addedOn(int add)
{
    return QDate(2100 + add / 28, 6, 1 + add % 28);
}

// Another user: its own connection on a thread of its own, adding one holiday
// in the calendar's shown month when asked, and changing another row every
// 30 ms while `streaming`.
class OtherUser : public QThread
{
public:
    explicit OtherUser(QString database)
        : m_database(std::move(database))
    {}
    std::atomic<bool> streaming{false};
    std::atomic<bool> done{false};
    std::atomic<int> addsWanted{0};
    // The Counter and the time of the commit of each add.
    QMutex lock;
    std::vector<std::pair<qint64, Clock::time_point>> added;

protected:
    void run() override
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(HolidayEngine().driverName(), QStringLiteral("other-user"));
            if (!HolidayEngine().open(db, m_database)) {
                done = true;
                return;
            }
            QSqlQuery query(db);
            int day = 0;
            auto next = Clock::now();
            while (!done) {
                if (addsWanted > 0) {
                    --addsWanted;
                    query.exec(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring) VALUES "
                                              "('Added', '%1', 0, 0) RETURNING Counter")
                                   .arg(addedOn(day++).toString(Qt::ISODate)));
                    const auto at = Clock::now();
                    if (query.next()) {
                        const QMutexLocker locked(&lock);
                        added.emplace_back(query.value(0).toLongLong(), at);
                    }
                    query.finish();
                }
                if (streaming && Clock::now() >= next) {
                    next += std::chrono::milliseconds(30);
                    query.exec(QStringLiteral("UPDATE Holidays SET DayOff = -1 - DayOff WHERE Counter = 1"));
                }
                QThread::usleep(500);
            }
            query.exec(QStringLiteral("DELETE FROM Holidays WHERE Date >= '2100-01-01'"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-user"));
    }

private:
    QString m_database;
};

// False when an add, its mark or its row never came: a figure of none would read as 0 ms.
bool followRound(CalendarHolidays &holidays, RecordSet &set, OtherUser &other, int adds, const char *label)
{
    bool heard = false;
    const QMetaObject::Connection told = QObject::connect(&holidays, &CalendarHolidays::marksChanged, &holidays,
                                                          [&heard] { heard = true; });
    std::vector<double> marks;
    std::vector<double> rows;
    for (int i = 0; i < adds; ++i) {
        const size_t index = [&] {
            const QMutexLocker locked(&other.lock);
            return other.added.size();
        }();
        other.addsWanted = 1;
        std::pair<qint64, Clock::time_point> add;
        if (!BenchSupport::waitFor(
                [&] {
                    const QMutexLocker locked(&other.lock);
                    if (other.added.size() <= index)
                        return false;
                    add = other.added[index];
                    return true;
                },
                5000)) {
            std::fprintf(stderr, "bench_server: the other user's add %zu never landed\n", index + 1);
            return false;
        }
        // Each add the latest holiday, on a day of its own in June, a year after another.
        const QDate day = addedOn(int(index));
        const QDate june(day.year(), 6, 15);
        // The calendar reads the shown month again when it hears of a change.
        const bool marked = BenchSupport::waitFor(
            [&] { return std::exchange(heard, false) && holidays.marksOf(june)[size_t(day.day())] != DayMark::None; },
            5000);
        if (marked)
            marks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - add.second).count());
        // The schedule re-queries on others' changes (as its window does) and shows the row last, by date.
        const bool shown = BenchSupport::waitFor(
            [&] { return set.fieldAt(set.recordCount() - 1, HolidayFields::Counter).toLongLong() == add.first; }, 5000);
        if (shown)
            rows.push_back(std::chrono::duration<double, std::milli>(Clock::now() - add.second).count());
        QThread::msleep(100);
    }
    QObject::disconnect(told);
    std::printf(
        "%s: mark median %.0f ms, max %.0f ms; schedule row median %.0f ms, max %.0f ms (%zu, %zu of %d adds)\n", label,
        BenchSupport::median(marks), BenchSupport::percentile(marks, 100), BenchSupport::median(rows),
        BenchSupport::percentile(rows, 100), marks.size(), rows.size(), adds);
    return marks.size() == size_t(adds) && rows.size() == size_t(adds);
}

int follow(const QString &database, int adds)
{
    if (HolidayEngine().isFile()) {
        std::printf("a file announces no changes: the calendar shows them at its next month step\n");
        return 0;
    }
    CalendarHolidays holidays(database);
    (void)holidays.marksOf(QDate(2100, 6, 15));
    if (!BenchSupport::waitFor([&] { return holidays.service().followsChanges(); }, 30000)) {
        std::fprintf(stderr, "bench_server: the calendar never followed the server's changes\n");
        return 1;
    }
    RecordSet set;
    set.setDatabaseName(database);
    set.followChangesByOthers();
    HolidayQueryState byDate;
    if (!RequeryHolidays(set, byDate, QDate(2001, 6, 1)))
        return 1;
    QObject::connect(&set, &RecordSet::changedByOthers, &set,
                     [&set, &byDate] { (void)RequeryHolidays(set, byDate, QDate(2001, 6, 1)); });
    OtherUser other(database);
    other.start();
    bool seen = followRound(holidays, set, other, adds, "quiet");
    other.streaming = true;
    seen = followRound(holidays, set, other, adds, "a change every 30 ms") && seen;
    other.done = true;
    other.wait();
    return seen ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3)
        return 2;
    useDatabase(args[2]);
    if (args[1] == QLatin1String("make"))
        return make(args[2]);
    if (args[1] == QLatin1String("months"))
        return months(args[2], args.size() > 3 ? args[3].toInt() : 200);
    if (args[1] == QLatin1String("open"))
        return open(args[2], args.size() > 3 ? args[3].toInt() : 10);
    if (args[1] == QLatin1String("delayed") && args.size() > 3)
        return delayed(args[2], args[3], args.size() > 4 ? args[4].toInt() : 20);
    if (args[1] == QLatin1String("sort"))
        return sort(args[2], args.size() > 3 ? args[3].toInt() : 10);
    if (args[1] == QLatin1String("follow"))
        return follow(args[2], args.size() > 3 ? args[3].toInt() : 20);
    return 2;
}
