// Figures of holidays in and out (docs/interchange.md): an .ics import of
// 100,000 events, an export of 100,000 holidays, a country's public holidays
// over 71 years, and the schedule's query while orvholidays imports.
//   bench_interchange [RUNS]     (from build/bin, beside orvholidays)

#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "interchange/holidayfile.h"
#include "holidaydata/holidayservice.h"
#include "interchange/publicholidaydata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Sizes the generated file and is also the count that every import and export is checked against.
constexpr int Events = 100000;

// Builds the calendar text in memory, with the CRLF line ends that iCalendar asks for.
QByteArray manyEvents()
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    const QDate first(2000, 1, 1);
    for (int i = 0; i < Events; ++i) {
        // The dates repeat after 20,000 days, so five events share each day from 1 January 2000 to
        // 3 October 2054. Event 20,000 falls on the same day as event 0.
        const QDate day = first.addDays(i % 20000);
        // The running number makes each UID unique although days repeat. Every tenth event recurs
        // yearly, 10,000 in all.
        ics += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i)
            + "@bench\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:"
            + day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\nSUMMARY:Holiday number "
            + QByteArray::number(i) + "\r\n" + (i % 10 == 0 ? "RRULE:FREQ=YEARLY\r\n" : "") + "END:VEVENT\r\n";
    }
    return ics + "END:VCALENDAR\r\n";
}

// The median of the runs, in milliseconds.
double median(int runs, const std::function<qint64()> &once)
{
    std::vector<qint64> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i)
        times.push_back(once());
    std::sort(times.begin(), times.end());
    return double(times[times.size() / 2]) / 1e6;
}

} // namespace

// Runs the import, the two exports, the public holidays and the concurrent query one after the
// other. A failed import or export is reported in the output, and the figures go on.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is no number becomes 0 and is raised to 1, since median cannot do without a run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QByteArray ics = manyEvents();
    std::printf("interchange bench, median of %d runs\n", runs);

    // Every run overwrites these two, so they describe the last run, while importMs is the median
    // of them all.
    double readMs = 0, storeMs = 0;
    const double importMs = median(runs, [&] {
        // A new folder per run gives each import an empty database. It is declared before the
        // service, so the service is destroyed first and the folder is removed after it.
        QTemporaryDir dir;
        QElapsedTimer timer;
        timer.start();
        const ReadResult read = ReadHolidayFile(ics, FileFormat::ICalendar, DefaultImportOptions(QDate(2025, 1, 1)));
        readMs = double(timer.nsecsElapsed()) / 1e6;
        HolidayService service(dir.filePath(QStringLiteral("holidays.mdb")));
        if (read.error || service.addHolidays(read.holidays).value.added != Events)
            std::printf("import failed\n");
        // The total so far less the reading, so opening the new database counts as storing.
        storeMs = double(timer.nsecsElapsed()) / 1e6 - readMs;
        return timer.nsecsElapsed();
    });
    std::printf(
        "import of an .ics file with %d events into an empty database: %.0f ms (last run: read %.0f, store %.0f)\n",
        Events, importMs, readMs, storeMs);

    QTemporaryDir full;
    const QString database = full.filePath(QStringLiteral("holidays.mdb"));
    {
        // The database is filled once, untimed, and this service is gone before the exports open
        // the file.
        HolidayService service(database);
        const ReadResult read = ReadHolidayFile(ics, FileFormat::ICalendar, DefaultImportOptions(QDate(2025, 1, 1)));
        (void)service.addHolidays(read.holidays);
    }
    for (const FileFormat format : {FileFormat::ICalendar, FileFormat::Csv}) {
        const double exportMs = median(runs, [&] {
            QElapsedTimer timer;
            timer.start();
            // A new service in every run puts opening the database and reading all holidays into
            // the export time. The result stays in memory.
            HolidayService service(database);
            const WriteResult written = WriteHolidayFile(service.allHolidays().value, format);
            if (written.written != Events)
                std::printf("export failed\n");
            return timer.nsecsElapsed();
        });
        std::printf("export of %d holidays to %s: %.0f ms\n", Events, format == FileFormat::Csv ? "CSV" : "iCalendar",
                    exportMs);
    }

    const QString dataFile = QCoreApplication::applicationDirPath() + QLatin1Char('/') + PublicHolidayData::FileName;
    for (const char *choice : {"US", "DE-BY", "GB-ENG", "IN"}) {
        int rows = 0;
        // The data file is loaded anew in each run, so its reading is part of the time. Both end
        // years count: 1990 to 2060 makes 71.
        const double publicMs = median(runs, [&] {
            QTemporaryDir dir;
            QElapsedTimer timer;
            timer.start();
            QString why;
            const auto data = PublicHolidayData::Load(dataFile, &why);
            const PublicChoice chosen = ParsePublicChoice(QString::fromLatin1(choice));
            // Without data there is nothing to ask, and without holidays nothing to add. Each step
            // passes the failure on, and why holds the text printed below.
            const auto holidays = data ? data->holidays(chosen.country, chosen.region, 1990, 2060, {}, &why)
                                       : std::nullopt;
            HolidayService service(dir.filePath(QStringLiteral("holidays.mdb")));
            const auto added = holidays ? service.addHolidays(*holidays) : HolidayAnswer<HolidayService::AddCounts>{};
            if (!holidays || !added)
                std::printf("%s failed: %s\n", choice, qPrintable(why));
            rows = added.value.added;
            return timer.nsecsElapsed();
        });
        std::printf("public holidays of %s, 1990 to 2060 (%d rows), file read and added: %.1f ms\n", choice, rows,
                    publicMs);
    }

    // The schedule's query, run again and again while orvholidays imports 100,000 events.
    QTemporaryDir shared;
    const QString icsFile = shared.filePath(QStringLiteral("many.ics"));
    QFile out(icsFile);
    if (out.open(QIODevice::WriteOnly))
        out.write(ics);
    // Closing writes out what is still buffered; orvholidays, a process of its own, must find the
    // file complete.
    out.close();
    RecordSet schedule;
    // The schedule names the database file, while orvholidays is given the folder that holds it,
    // so both work on the same data.
    schedule.setDatabaseName(shared.filePath(QStringLiteral("holidays.mdb")));
    (void)schedule.refresh();
    QProcess import;
    import.start(QCoreApplication::applicationDirPath() + QStringLiteral("/orvholidays"),
                 {QStringLiteral("import"), icsFile, QStringLiteral("--database"), shared.path()});
    import.waitForStarted();
    qint64 slowest = 0;
    int queries = 0;
    HolidayQueryState state;
    // No event loop runs here. The one-millisecond waitForFinished at the end of each pass is what
    // lets QProcess notice the exit and change its state. A process that did not start leaves the
    // loop at once, with 0 queries.
    while (import.state() == QProcess::Running) {
        QElapsedTimer timer;
        timer.start();
        schedule.setRecordSource(BuildHolidaySql(state, QDate(2025, 1, 1), schedule.engine()));
        (void)schedule.refresh();
        // The slowest query is kept, not the median, because a single long wait for the writer is
        // what would be felt.
        slowest = std::max(slowest, timer.nsecsElapsed());
        ++queries;
        import.waitForFinished(1);
    }
    (void)schedule.refresh();
    // The row count comes from the refresh after the import has ended, so it shows the final
    // state.
    std::printf("the schedule's query while orvholidays imports %d events: %d queries, slowest %.1f ms; "
                "afterwards %d rows\n",
                Events, queries, double(slowest) / 1e6, schedule.recordCount());
    return 0;
}
