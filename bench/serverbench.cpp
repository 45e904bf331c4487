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
//
// Run with QT_QPA_PLATFORM=offscreen; bench/run-server-bench makes both databases and a
// throw-away server, and prints the figures side by side.

#include "benchsupport.h"

#include "calendar/calendarholidays.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/databaseengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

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

int months(const QString &database, int steps)
{
    CalendarHolidays holidays(database);
    // A server is connected to off the window's thread first: the steps are timed once it answers.
    if (!HolidayEngine().isFile()) {
        (void)holidays.marksOf(QDate(1995, 1, 15));
        QEventLoop ready;
        QObject::connect(&holidays, &CalendarHolidays::marksChanged, &ready, &QEventLoop::quit);
        QTimer::singleShot(30000, &ready, &QEventLoop::quit);
        ready.exec();
    }
    std::vector<double> ms;
    int marked = 0;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        const MonthMarks marks = holidays.marksOf(QDate(1995, 1, 15).addMonths(i));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (const DayMark mark : marks)
            marked += mark != DayMark::None ? 1 : 0;
    }
    std::printf("month step with marks: median %.3f ms, p90 %.3f ms (%d steps, %d days marked)\n",
                BenchSupport::median(ms), BenchSupport::percentile(ms, 90), steps, marked);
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
        set.keepServerConnection();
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
    return 2;
}
