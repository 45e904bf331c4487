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
//                                      first screen of rows (median of RUNS)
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
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/databaseengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A name with '=' is a server's connection string, as in the settings.
void useDatabase(const QString &database)
{
    UseDatabaseServer(database.contains(QLatin1Char('=')) ? database : QString());
}

int make(const QString &database)
{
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
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!stepUntilMarked(holidays, QDate(1995, 1, 15).addMonths(i), asks, marks))
            return 1;
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        marked += countMarked(marks);
    }
    std::printf("month step with marks: median %.3f ms, p90 %.3f ms (%d steps, %d days marked)\n",
                BenchSupport::median(ms), BenchSupport::percentile(ms, 90), steps, marked);
    return marked > 0 ? 0 : 1;
}

int delayed(const QString &connection, const QString &socket, int steps)
{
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
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!stepUntilMarked(holidays, QDate(1995, 1, 15).addMonths(i), asks, marks))
            return 1;
        arrivals.push_back(double(timer.nsecsElapsed()) / 1e6);
        marked += countMarked(marks);
    }
    std::printf("100 ms link: the window's answer median %.3f ms, max %.3f ms (%zu asks); marks in after median "
                "%.0f ms, p90 %.0f ms (%d steps, %d days marked)\n",
                BenchSupport::median(asks), *std::max_element(asks.begin(), asks.end()), asks.size(),
                BenchSupport::median(arrivals), BenchSupport::percentile(arrivals, 90), steps, marked);
    return marked > 0 ? 0 : 1;
}

int open(const QString &database, int runs)
{
    std::vector<double> ms;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        RecordSet set;
        set.setDatabaseName(database);
        HolidayQueryState state;
        if (!RequeryHolidays(set, state, QDate(2001, 6, 1))) {
            std::fprintf(stderr, "bench_server: %s\n", qPrintable(set.status().cause));
            return 1;
        }
        PositionOnOpen(set, -1, QDate(2001, 6, 1));
        // The grid's first screen around the current row.
        const int first = std::max(0, set.absolutePosition() - 15);
        for (int row = first; row < std::min(set.recordCount(), first + 30); ++row)
            (void)set.holidayAt(row);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = set.recordCount();
    }
    std::printf("schedule opening: median %.1f ms (%d rows, %d runs)\n", BenchSupport::median(ms), rows, runs);
    return 0;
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
    return 2;
}
