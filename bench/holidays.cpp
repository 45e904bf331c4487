// The calendar's holiday work on a large holiday database.
//
//   bench_holidays make DIR RECURRING [FIRST LAST [COUNT]]
//                                           DIR/holidays.mdb: COUNT holidays (1,000,000) spread
//                                           evenly over the years FIRST to LAST (1900 to 2099),
//                                           RECURRING of them recurring
//   bench_holidays steps DIR [STEPS]        Page Up with Show Holidays on and off taking turns
//                                           (median, p90 and p99 per step, key handling plus
//                                           repaint), and the first activation
//   bench_holidays recurring DIR [RUNS]     LoadRecurringHolidays (median of RUNS)
//
// Run under dbus-run-session with QT_QPA_PLATFORM=offscreen; bench/run-holiday-bench does it all.

#include "benchsupport.h"

#include "calendar/commands/calendarcommands.h"
#include "calendar/calendarholidays.h"
#include "calendar/formcalendar.h"
#include "holidaydata/recurringlist.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "platform/screen/pointer.h"
#include "platform/datetime/clock.h"
#include "platform/screen/virtualkeys.h"
#include "state/programstate.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace {

using BenchSupport::median;
using BenchSupport::waitFor;

// The vector comes by value because percentile sorts it, so the caller's series keeps its order.
// With 2000 values the index is 2000 * 90 / 100 = 1800, counted from 0.
double percentile90(std::vector<double> values)
{
    return BenchSupport::percentile(std::move(values), 90);
}

// Starting from 0.0 makes accumulate add in double; an integer 0 would cut off every partial sum.
// No values give 0, not a division by zero.
double mean(const std::vector<double> &values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Up to 100 values this is simply the largest one: 20 values give index 20 * 99 / 100 = 19. From
// 2000 values it takes index 1980, which leaves 19 slower ones above it.
double percentile99(std::vector<double> values)
{
    return BenchSupport::percentile(std::move(values), 99);
}

// Fills a new database with one generated INSERT and reads the totals back from the file for its
// report. Returns 0, or 1 when the table cannot be created, the file cannot be opened or the
// insert fails.
int make(const QString &dir, int recurring, int firstYear, int lastYear, int holidays)
{
    const QString path = QDir(dir).filePath(QStringLiteral("holidays.mdb"));
    // An old database goes first, so that the rows counted at the end are those of this run alone.
    QFile::remove(path);
    {
        // The table and its indexes as the program creates them.
        RecordSet creator;
        creator.setDatabaseName(path);
        if (!creator.refresh()) {
            std::fprintf(stderr, "bench_holidays: %s\n", qPrintable(creator.status().cause));
            return 1;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    if (!db.open())
        return 1;
    // Dates spread evenly over the years (a prime step through the days), every
    // (COUNT / RECURRING)-th recurring.
    const QDate first(firstYear, 1, 1);
    // Both ends count, hence the + 1: 1900 to 2099 gives 73,049 days. The step of 7919 visits each
    // of them once before any repeats, as long as the number of days is no multiple of 7919. A
    // million holidays then put 13 or 14 on each day.
    const qint64 days = first.daysTo(QDate(lastYear, 12, 31)) + 1;
    // Integer division rounds the stride down, so slightly more rows than asked can recur:
    // 1,000,000 holidays with 3000 recurring give a stride of 333 and 3004 recurring rows. The
    // inner max keeps the divisor from being 0, the outer one the modulus in the SQL.
    const int every = std::max(1, holidays / std::max(1, recurring));
    QSqlQuery q(db);
    // Each arg call fills the lowest numbered marker left, so the order of the calls must follow
    // %1 to %4. The space after the SQL modulo signs matters: "%7" would be taken for a marker, "%
    // 7" is not. A comparison yields 1 or 0 and the minus turns it into the -1 or 0 stored.
    // MonthDay moves every date into 1994, which has no 29 February, so that day becomes 1 March.
    const QString sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                       "d(i, day) AS (SELECT i, date('%4', '+' || ((i * 7919) % %2) || ' days') FROM n) "
                       "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                       "SELECT 'Holiday ' || i, day, -(i % 7 = 0), -(i % %3 = 0), "
                       "CASE substr(day, 6) WHEN '02-29' THEN '1994-03-01' ELSE '1994-' || substr(day, 6) END FROM d")
            .arg(holidays - 1)
            .arg(days)
            .arg(every)
            .arg(first.toString(Qt::ISODate));
    // One transaction around the insert spares a commit per row, and IMMEDIATE takes the write
    // lock before the work starts. The first statement that fails stops the chain, and lastError
    // then belongs to it.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")) || !q.exec(sql) || !q.exec(QStringLiteral("COMMIT"))) {
        std::fprintf(stderr, "bench_holidays: %s\n", qPrintable(q.lastError().text()));
        return 1;
    }
    // Moves what is in the write-ahead log into the database file and empties the log. It has to
    // follow the COMMIT, since a checkpoint cannot run inside the write transaction.
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Each comparison counts as 1 or 0, so the sum is the number of recurring rows although the
    // column holds -1.
    q.exec(QStringLiteral("SELECT count(*), sum(Recurring <> 0) FROM Holidays"));
    q.next();
    std::printf("%s: %lld holidays, %lld recurring\n", qPrintable(path), q.value(0).toLongLong(),
                q.value(1).toLongLong());
    return 0;
}

// Shows a calendar on the database in the folder and hands it over once it has a current date; the
// caller deletes it. Null means that no date came within ten seconds. The globals are set before
// the window is created, so that it starts with them.
FormCalendar *openCalendar(const QString &dir)
{
    // The slash at the end is part of the value: steps appends the bare file name to it.
    Globals.DatabasePath = QDir(dir).absolutePath() + QLatin1Char('/');
    Globals.HolidaysChanged = true;
    Globals.ShowHolidays = true;
    auto *window = new FormCalendar;
    window->show();
    // pageUps dereferences CurrentDate without a test, so no window may be handed out before the
    // date is there.
    if (!waitFor([] { return Globals.CurrentDate.has_value(); }, 10000))
        return nullptr;
    // The condition never holds, so this runs the event loop for the full 200 ms. Work left over
    // from showing the window is then not charged to the first measurement.
    waitFor([] { return false; }, 200);
    return window;
}

// Returns one time in microseconds per step. A step lasts from the key command until the events it
// caused, the repaint among them, are processed.
std::vector<double> pageUps(FormCalendar *window, const QDate &from, int steps)
{
    // The jump to the starting date and its repaint happen before any timer runs. The distance is
    // in days and negative when the start lies before the current date.
    window->MoveBy(Globals.CurrentDate->daysTo(from));
    QCoreApplication::processEvents();
    std::vector<double> us;
    us.reserve(size_t(steps));
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer t;
        t.start();
        window->commands()->CommandKey(VirtualKey::PageUp, 0);
        QCoreApplication::processEvents();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    return us;
}

// Measures the first activation, then Page Up with holidays on and off, then the single parts of a
// step, so that the whole can be set against its parts. Parts and whole use the same window and
// database; openCalendar supplies the window, and without one the result is 1.
int steps(const QString &dir, int count)
{
    {
        // The first activation of a window not yet shown: it opens the database,
        // reads the recurring holidays and marks the month.
        Globals.DatabasePath = QDir(dir).absolutePath() + QLatin1Char('/');
        Globals.HolidaysChanged = true;
        Globals.ShowHolidays = true;
        // This window is never shown and is gone before openCalendar creates the next one, so the
        // two do not share the cost of opening the database.
        FormCalendar cold;
        QElapsedTimer first;
        first.start();
        cold.RefreshOnActivate();
        std::printf("first activation (opens the database, reads the recurring list, marks the month): %.1f ms\n",
                    double(first.nsecsElapsed()) / 1e6);
    }
    FormCalendar *window = openCalendar(dir);
    if (!window)
        return 1;
    // RecurringLast serves as the index of the last entry, so the count is one more.
    std::printf("recurring holidays in the list: %d\n", window->recurringHolidays().RecurringLast() + 1);

    // Batches with Show Holidays on and off take turns over the same months, so
    // that a busy machine weighs on both alike.
    const QDate from(1950, 1, 15);
    constexpr int Batch = 100;
    pageUps(window, from, Batch); // warm-up
    std::vector<double> on, off;
    // Taken after the warm-up, so that its reads stay out of the reported number.
    const int stepReadsBefore = window->holidays()->monthQueries();
    // Which of the two goes first over a stretch of months changes every round.
    for (int done = 0, round = 0; done < count; done += Batch, ++round) {
        // The start moves on by 100 months a round and wraps after 1200, a hundred years. Round 3
        // starts 300 months on, in January 1975; round 12 is back in January 1950.
        const QDate start = from.addMonths(done % 1200);
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 runs on and then off, round 1 off and then on, so neither side always
            // profits from what the other has just read.
            const bool holidaysOn = (turn + round) % 2 == 0;
            // The command only flips the setting, so it may run just when the wanted state
            // differs. It runs before pageUps starts a timer.
            if (Globals.ShowHolidays != holidaysOn)
                window->commands()->ToggleShowHolidays();
            const auto times = pageUps(window, start, Batch);
            auto &into = holidaysOn ? on : off;
            into.insert(into.end(), times.begin(), times.end());
        }
    }
    std::printf("Page Up, %d steps each way, months from January 1950 on\n", count);
    std::printf("  Show Holidays on     median %7.1f us  p90 %7.1f us  p99 %7.1f us  mean %7.1f us\n", median(on),
                percentile90(on), percentile99(on), mean(on));
    std::printf("  Show Holidays off    median %7.1f us  p90 %7.1f us  p99 %7.1f us  mean %7.1f us\n", median(off),
                percentile90(off), percentile99(off), mean(off));
    std::printf("  ratio on / off       %.2f (means %.2f)\n", median(on) / median(off), mean(on) / mean(off));
    std::printf("  reads of the file    %d in the %zu steps with Show Holidays on\n",
                window->holidays()->monthQueries() - stepReadsBefore, on.size());

    // The month query alone, as each step with Show Holidays on runs it (from the table of days).
    RecordSet set;
    set.setDatabaseName(Globals.DatabasePath + QStringLiteral("holidays.mdb"));
    std::vector<double> query;
    int rows = 0;
    // At most 1200 months, January 1950 to December 2049, so no month is queried twice.
    for (int i = 0; i < std::min(count, 1200); ++i) {
        const QDate month = from.addMonths(i);
        const auto bound = HolidayQueries::DatedDaysFromDaysQuery(HolidayQueries::firstOfMonth(month),
                                                                  HolidayQueries::lastOfMonth(month), set.engine());
        // Building the query and setting it stay outside the timer; only the refresh is measured.
        set.setRecordSource(bound.text, bound.values);
        QElapsedTimer t;
        t.start();
        set.refresh();
        query.push_back(double(t.nsecsElapsed()) / 1000.0);
        // The query gives one record per day that has dated holidays, so this sums days, not
        // holidays.
        rows += set.recordCount();
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(Globals.DatabasePath + QStringLiteral("holidays.mdb"));
        db.open();
        QSqlQuery dated(db);
        // Dates are stored as year-month-day text, so comparing text compares dates. The range
        // spans 100 years, hence the division by 1200 months below.
        dated.exec(QStringLiteral("SELECT count(*) FROM Holidays WHERE Date >= '1950-01-01' AND Date < '2050-01-01'"));
        dated.next();
        std::printf(
            "  month query alone    median %7.1f us  (%.1f days with dated holidays and %.1f dated holidays a month)\n",
            median(query), double(rows) / double(query.size()), dated.value(0).toDouble() / 1200.0);
    }
    {
        // What each step to another month asks before anything else: has the file changed?
        std::vector<double> check;
        for (int i = 0; i < count; ++i) {
            QElapsedTimer t;
            t.start();
            // The set has already read this database in the loop above. The answer is dropped
            // because only its cost counts here.
            static_cast<void>(set.changedElsewhere());
            check.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        std::printf("  change check alone   median %7.1f us  (PRAGMA data_version and the file's identity)\n",
                    median(check));
        // The marks of a month as a step asks for them, month after month backwards.
        CalendarHolidays &holidays = *window->holidays();
        std::vector<double> marks;
        // The difference from this count tells how many of the requests below went to the file.
        const int readsBefore = holidays.monthQueries();
        for (int i = 0; i < count; ++i) {
            // Runs from January 1950 back to February 1850, 1199 months earlier, and then starts
            // over.
            const QDate month = from.addMonths(-(i % 1200));
            QElapsedTimer t;
            t.start();
            static_cast<void>(holidays.marksOf(month));
            marks.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        std::printf("  marks of a month     median %7.1f us  p99 %7.1f us  (%d reads of the file)\n", median(marks),
                    percentile99(marks), holidays.monthQueries() - readsBefore);
    }
    std::vector<double> pointer;
    // Each round ends with the default pointer, so every timed pair starts from the same state.
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        MousePointer::set(MousePointer::Hourglass);
        MousePointer::set(MousePointer::Default);
        pointer.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::printf("  hourglass on and off median %7.1f us\n", median(pointer));
    delete window;
    return 0;
}

// Times the loading of the recurring list alone, on a window that is already open, and reports
// milliseconds.
int recurring(const QString &dir, int runs)
{
    FormCalendar *window = openCalendar(dir);
    if (!window)
        return 1;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        // The flag is global, so it is raised again before every run instead of relying on what
        // the previous load left in it.
        Globals.HolidaysChanged = true;
        QElapsedTimer t;
        t.start();
        window->LoadRecurringHolidays();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("LoadRecurringHolidays: median %.1f ms, p90 %.1f ms over %d runs; %d entries (one per month and day)\n",
                median(ms), percentile90(ms), runs, window->recurringHolidays().RecurringLast() + 1);
    delete window;
    return 0;
}

} // namespace

// Picks one of the three tasks by the first argument and returns its result: 0 for success, 1 for
// a failure, 2 for a call that fits none of them.
int main(int argc, char **argv)
{
    // Set before any window exists, so that date texts and number formats do not depend on the
    // machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // FIRST and LAST count only as a pair: with FIRST alone the years stay 1900 to 2099. COUNT
    // needs both before it.
    if (args.size() >= 4 && args[1] == QStringLiteral("make"))
        return make(args[2], args[3].toInt(), args.size() > 5 ? args[4].toInt() : 1900,
                    args.size() > 5 ? args[5].toInt() : 2099, args.size() > 6 ? args[6].toInt() : 1000000);
    if (args.size() >= 3 && args[1] == QStringLiteral("steps"))
        return steps(args[2], args.size() > 3 ? args[3].toInt() : 2000);
    if (args.size() >= 3 && args[1] == QStringLiteral("recurring"))
        return recurring(args[2], args.size() > 3 ? args[3].toInt() : 20);
    std::fputs(
        "usage: bench_holidays make DIR RECURRING [FIRST LAST [COUNT]] | steps DIR [STEPS] | recurring DIR [RUNS]\n",
        stderr);
    return 2;
}
