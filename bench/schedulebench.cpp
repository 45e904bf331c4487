// The holiday schedule with a large holiday table: how long it takes to open and
// paint its first screen, to re-query and repaint for a new sort order or
// selection, and to jump to the last row and back, and how much memory the
// program holds with the schedule open.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_schedule [holidays] [runs] [cache-dir]
//
// With a cache directory the generated table is kept there (cache-dir/schedule-N/holidays.mdb)
// and used again by the next run; the first run on it also makes the schedule's
// indexes and description keys, which the figures of later runs do not include.
// The last part times the first description sort with every key missing (the
// keys' collator is forgotten before each run) and Ctrl+End and Ctrl+Home
// right after it, while the keys are being made.

#include "benchsupport.h"

#include "schedule/calendardoor.h"
#include "schedule/datagrid.h"
#include "schedule/formholidays.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "schedule/scheduleentry.h"
#include "state/programstate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::median;
using BenchSupport::residentKiB;

// Counts the grid's paints, so that a step is timed until its screen is drawn.
class PaintWatch : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->parent()
            && watched->parent()->objectName() == QLatin1String("TableHolidays"))
            ++paints;
        return false;
    }
};

PaintWatch *watch = nullptr;

// Runs `step` and the events it leaves until the grid has painted; milliseconds.
double timed(const std::function<void()> &step)
{
    const int before = watch->paints;
    QElapsedTimer clock;
    clock.start();
    step();
    while (watch->paints == before && clock.elapsed() < 10000)
        QCoreApplication::processEvents();
    // What the paint posted (the header, the navigator) is part of the screen too.
    QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

bool runSql(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), path});
    shell.write(sql.toUtf8());
    shell.closeWriteChannel();
    return shell.waitForFinished(120000) && shell.exitCode() == 0;
}

bool fill(const QString &path, int count)
{
    RecordSet creator;
    creator.setDatabaseName(path);
    if (!creator.refresh())
        return false;
    // Dates over three centuries, a day off every third, a recurring one every seventh.
    const QString sql =
        QStringLiteral("BEGIN;"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                       "SELECT 'Holiday number ' || i, date('1900-01-01', '+' || ((i * 7919) % 73000) || ' days'), "
                       "CASE WHEN i % 3 = 0 THEN -1 ELSE 0 END, CASE WHEN i % 7 = 0 THEN -1 ELSE 0 END, NULL FROM n;"
                       "UPDATE Holidays SET MonthDay = '1994-' || strftime('%m-%d', Date);"
                       "COMMIT;")
            .arg(count);
    return runSql(path, sql);
}

// A calendar that only hides and shows: the schedule's cost is measured alone.
class BenchCalendar : public CalendarDoor
{
public:
    void PokeDate(const QString &) override {}
    void HideForSchedule() override { window.hide(); }
    void ShowAfterSchedule() override { window.show(); }

    QWidget window;
};

FormHolidays *openSchedule(CalendarDoor *calendar)
{
    ShowFormHolidays(calendar);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<FormHolidays *>(w); form && !form->isClosed())
            return form;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    QTemporaryDir dir;
    const QString cache = argc > 3
        ? QDir(QString::fromLocal8Bit(argv[3])).absoluteFilePath(QStringLiteral("schedule-%1").arg(count))
        : QString();
    Globals.AppPath = (cache.isEmpty() ? dir.path() : cache) + QLatin1Char('/');
    Globals.DatabasePath = Globals.AppPath;
    const QString file = Globals.DatabasePath + QStringLiteral("holidays.mdb");
    if (!cache.isEmpty())
        QDir().mkpath(cache);
    if (!QFile::exists(file) && !fill(file, count)) {
        QFile::remove(file);
        std::fprintf(stderr, "could not fill the holiday table\n");
        return 1;
    }
    watch = new PaintWatch;
    app.installEventFilter(watch);
    BenchCalendar calendar;
    std::printf("holidays: %d, runs: %d\n", count, runs);
    const long before = residentKiB();

    std::vector<double> open, requery, toEnd, toHome;
    const char *const stepNames[] = {"by description", "by month and day", "descending", "by date",
                                     "the year",       "the month",        "all",        "days off only",
                                     "all days again"};
    std::vector<std::vector<double>> perStep(std::size(stepNames));
    std::vector<long> resident;
    for (int run = 0; run < runs; ++run) {
        Globals.CurrentDate = QDate(1994, 6, 1);
        Globals.HolidayToShow = -1;
        Globals.AddHolidayMode = false;
        FormHolidays *schedule = nullptr;
        open.push_back(timed([&] { schedule = openSchedule(&calendar); }));
        if (!schedule) {
            std::fprintf(stderr, "the schedule did not open\n");
            return 1;
        }
        resident.push_back(residentKiB());

        size_t step = 0;
        auto requeried = [&](double ms) {
            requery.push_back(ms);
            perStep[step++].push_back(ms);
        };
        for (int key : {int(FormHolidays::SortDescription), int(FormHolidays::SortMonthDay),
                        FormHolidays::SortDirectionItem, int(FormHolidays::SortDate)})
            requeried(timed([&] { schedule->sortItem(key)->trigger(); }));
        for (int which : {FormHolidays::SelectYear, FormHolidays::SelectMonth, FormHolidays::SelectAll})
            requeried(timed([&] { schedule->selectItem(which)->trigger(); }));
        requeried(timed([&] { schedule->MenuSelectDaysOffOnly(); }));
        requeried(timed([&] { schedule->MenuSelectDaysOffOnly(); }));

        DataGrid *grid = schedule->grid();
        grid->setFocus();
        toEnd.push_back(timed([&] { QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); }));
        toHome.push_back(timed([&] { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); }));
        if (grid->currentIndex().row() != 0)
            std::fprintf(stderr, "Ctrl+Home did not reach the first row\n");

        schedule->CloseSchedule();
        QCoreApplication::processEvents();
    }
    std::printf("open and first screen: median %.1f ms, worst %.1f ms (goal < 200)\n", median(open), worst(open));
    std::printf("sort or selection change and repaint: median %.1f ms, worst %.1f ms (goal < 150)\n", median(requery),
                worst(requery));
    for (size_t i = 0; i < perStep.size(); ++i)
        std::printf("  %s: median %.1f ms\n", stepNames[i], median(perStep[i]));
    std::printf("Ctrl+End: median %.2f ms, worst %.2f ms (goal < 50)\n", median(toEnd), worst(toEnd));
    std::printf("Ctrl+Home: median %.2f ms, worst %.2f ms (goal < 50)\n", median(toHome), worst(toHome));
    // The first description sort without keys, and the two ends of the table right after it.
    std::vector<double> keylessSort, keylessEnd, keylessHome;
    for (int run = 0; run < runs; ++run) {
        SqliteEngine::waitForSortKeys();
        if (!runSql(file, QStringLiteral("PRAGMA busy_timeout = 10000; DELETE FROM HolidaySortKeyInfo;"))) {
            std::fprintf(stderr, "could not forget the description keys\n");
            return 1;
        }
        Globals.CurrentDate = QDate(1994, 6, 1);
        Globals.HolidayToShow = -1;
        Globals.AddHolidayMode = false;
        FormHolidays *schedule = openSchedule(&calendar);
        if (!schedule) {
            std::fprintf(stderr, "the schedule did not open\n");
            return 1;
        }
        schedule->sortItem(FormHolidays::SortDate)->trigger();
        QCoreApplication::processEvents();
        keylessSort.push_back(timed([&] { schedule->sortItem(FormHolidays::SortDescription)->trigger(); }));
        DataGrid *grid = schedule->grid();
        grid->setFocus();
        keylessEnd.push_back(timed([&] { QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); }));
        keylessHome.push_back(timed([&] { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); }));
        if (grid->currentIndex().row() != 0)
            std::fprintf(stderr, "Ctrl+Home did not reach the first row\n");
        schedule->CloseSchedule();
        QCoreApplication::processEvents();
    }
    SqliteEngine::waitForSortKeys();
    std::printf("first description sort without keys: median %.1f ms, worst %.1f ms\n", median(keylessSort),
                worst(keylessSort));
    std::printf("  then Ctrl+End: median %.2f ms, worst %.2f ms; Ctrl+Home: median %.2f ms, worst %.2f ms\n",
                median(keylessEnd), worst(keylessEnd), median(keylessHome), worst(keylessHome));
    // The record set's own share: the same queries without the window.
    {
        RecordSet set;
        set.setDatabaseName(Globals.DatabasePath + QStringLiteral("holidays.mdb"));
        for (int key : {int(HolidayQueryState::ByDate), int(HolidayQueryState::ByDescription)}) {
            std::vector<double> alone;
            HolidayQueryState state;
            state.SortBy = key;
            for (int run = 0; run < runs; ++run) {
                set.setRecordSource(BuildHolidaySql(state, QDate(1994, 6, 1), set.engine()));
                QElapsedTimer clock;
                clock.start();
                set.refresh();
                alone.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
            std::printf("  of which the record set's refresh alone, sorted by %s: median %.1f ms\n",
                        key == HolidayQueryState::ByDate ? "date" : "description", median(alone));
        }
    }
    std::printf("resident memory: %ld KiB before, %ld KiB with the schedule open (largest of the runs; goal < 60 MB)\n",
                before, *std::max_element(resident.begin(), resident.end()));
    return 0;
}
