/*
 * Carries out the commands that list, add, import and export holidays and set up a server. Each
 * command writes results to streams.out and reasons for failure to streams.err, and returns 0 or
 * Failed. Input is read and checked completely before HolidayService is asked to add anything, so
 * a bad file or choice ends the command with the database untouched. Export runs the other way:
 * the service's holidays pass in pieces through writeOutput to a file or standard output.
 */
#include "orvholidays/holidaycommands.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holiday.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/engines/postgres/postgresschema.h"
#include "holidaydata/holidayservice.h"
#include "interchange/holidayexport.h"
#include "interchange/publicholidaydata.h"
#include "platform/files/safeoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace HolidayCommands {

namespace {

// The database as messages name it: the file, or the server that holds the holidays instead.
QString named(const QString &database)
{
    return HolidayEngine().databaseName(database);
}

QString yesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

// "1 holiday", "2 holidays": these lines are for scripts and stay English.
QString counted(int count, const char *kind = "holiday")
{
    // Only exactly 1 is singular, so 0 gives "0 holidays". The kind has to be a noun that takes a
    // plain s.
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(kind), QLatin1String(count == 1 ? "" : "s"));
}

QString wereThere(int count)
{
    return QStringLiteral("%1 %2 there already").arg(count).arg(QLatin1String(count == 1 ? "was" : "were"));
}

QString isoOrEmpty(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

// Gives the whole input, or nothing once the reason is on streams.err; "-" stands for standard
// input.
std::optional<QByteArray> readInput(const QString &file, Streams streams)
{
    QFile input;
    // The comma sets the name first and then yields the result of open, so both ways fit one
    // expression.
    const bool opened = file == QLatin1String("-") ? input.open(stdin, QIODevice::ReadOnly)
                                                   : (input.setFileName(file), input.open(QIODevice::ReadOnly));
    if (!opened) {
        streams.err << QStringLiteral("%1 cannot be read: %2").arg(file, input.errorString()) << Qt::endl;
        return std::nullopt;
    }
    QByteArray bytes;
    if (const auto refused = ReadImportInput(input, bytes)) {
        streams.err << ReadErrorText(file == QLatin1String("-") ? QStringLiteral("<stdin>") : file, *refused)
                    << Qt::endl;
        return std::nullopt;
    }
    // A read error can leave bytes that look like a shorter file; without this check they would be
    // imported as if complete.
    if (input.error() != QFileDevice::NoError) {
        streams.err << QStringLiteral("%1 cannot be read: %2").arg(file, input.errorString()) << Qt::endl;
        return std::nullopt;
    }
    return bytes;
}

// Writes the export's pieces to the file or standard output; a file is
// replaced whole or not at all. `produce` hands each piece to the writer it
// is given and answers whether the export itself went well.
bool writeOutput(const QString &file, const FileSafety::OutputProducer &produce, Streams streams)
{
    int error = 0;
    if (file == QLatin1String("-")) {
        // Pieces go straight to stdout and not through streams.out, so text still waiting there is
        // sent ahead of them.
        streams.out.flush();
        const bool done = produce([&error](const QByteArray &piece) {
            // Cleared before the call so that the value kept afterwards cannot come from something
            // earlier.
            errno = 0;
            const bool written = std::fwrite(piece.constData(), 1, size_t(piece.size()), stdout)
                == size_t(piece.size());
            error = errno;
            return written;
        });
        errno = 0;
        // fwrite may only have filled a buffer; a full disk or closed pipe can show first at this
        // flush. It is skipped when the producer has failed.
        if (done && std::fflush(stdout) == 0)
            return true;
        // The error of a failed piece comes before that of the flush.
        if (error == 0)
            error = errno;
        // Still 0 when the export itself failed and not the writing. The producer in Export has
        // then printed its own reason, and a second message would mislead.
        if (error != 0)
            streams.err << QStringLiteral("the standard output cannot be written: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(error)))
                        << Qt::endl;
        return false;
    }
    // Where it goes is checked and written as the user's own files are.
    const FileSafety::OutputResult written = FileSafety::writeOutputFile(file, produce);
    // A failure with an empty why gets no message here, only the false result.
    if (!written.why.isEmpty())
        streams.err << QStringLiteral("%1 cannot be written: %2").arg(file, written.why) << Qt::endl;
    return written.ok();
}

std::optional<PublicHolidayData> loadData(const QString &dataFile, Streams streams)
{
    QString why;
    auto data = PublicHolidayData::Load(dataFile, &why);
    if (!data)
        streams.err << why << Qt::endl;
    return data;
}

} // namespace

QString DatabaseCause(const QString &database, const DatabaseStatus &status)
{
    return QStringLiteral("the holiday database %1 cannot be used: %2").arg(named(database), status.cause);
}

bool DatabaseExists(const QString &database, Streams streams)
{
    // A server has no file to look for, so it passes and any trouble shows on connecting. List and
    // Export ask this first; AddPublic and Import do not.
    if (!HolidayEngine().isFile() || QFileInfo::exists(database))
        return true;
    streams.err << QStringLiteral("there is no holiday database at %1").arg(database) << Qt::endl;
    return false;
}

// Keeps a description inside its column and line: tab, LF and CR become two characters each. The
// backslash is doubled so that the original can be restored, since a real tab gives \t and a typed
// \t gives \\t.
QString EscapedField(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

int List(const QString &database, const HolidayQueryState &state, const QDate &currentDate, Streams streams)
{
    if (!DatabaseExists(database, streams))
        return Failed;
    RecordSet set;
    set.setDatabaseName(database);
    // The SQL is built for the engine the record set uses, and the database name is set before
    // that engine is asked for.
    set.setRecordSource(BuildHolidaySql(state, currentDate, set.engine()));
    if (const DatabaseStatus status = set.refresh(); !status) {
        streams.err << DatabaseCause(database, status) << Qt::endl;
        return Failed;
    }
    // The default locale, used for the weekday's name alone; the other columns look the same in
    // every language.
    const QLocale locale;
    for (int row = 0; row < set.recordCount(); ++row) {
        const Holiday h = set.holidayAt(row);
        const QString monthDay = h.MonthDay ? h.MonthDay->toString(QStringLiteral("MM-dd")) : QString();
        // Six columns on each line: description, weekday, date, day off, recurring, month and day.
        // A missing value leaves its column empty, so the positions hold for scripts.
        streams.out << EscapedField(h.Description) << '\t' << (h.Date ? locale.dayName(h.Date->dayOfWeek()) : QString())
                    << '\t' << isoOrEmpty(h.Date) << '\t' << yesNo(h.DayOff) << '\t' << yesNo(h.Recurring) << '\t'
                    << monthDay << '\n';
    }
    streams.out.flush();
    return 0;
}

// Accepts "2024" as 2024 to 2024 and "2024-2026" as a span, with spaces around the numbers
// allowed.
std::optional<YearRange> ParseYears(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() > 2)
        return std::nullopt;
    bool firstOk = false, lastOk = false;
    YearRange years;
    years.first = parts[0].trimmed().toInt(&firstOk);
    years.last = parts.size() == 2 ? parts[1].trimmed().toInt(&lastOk) : years.first;
    // A single year has no second number to parse, so its success counts for both.
    if (parts.size() == 1)
        lastOk = firstOk;
    // With first at most last, testing the lower bound on first and the upper on last covers both.
    // "2024-", "2026-2024" and "99" are all refused.
    if (!firstOk || !lastOk || years.first < 100 || years.last > 9999 || years.first > years.last)
        return std::nullopt;
    return years;
}

int ListCountries(const QString &dataFile, Streams streams)
{
    const auto data = loadData(dataFile, streams);
    if (!data)
        return Failed;
    // A comment line, which scripts that read the codes pass over.
    streams.out << "# " << data->source() << ", " << data->firstYear() << " to " << data->lastYear() << '\n';
    for (const PublicCountry &country : data->countries()) {
        streams.out << country.code << '\t' << country.name << '\n';
        // Code, dash and region code form what ParsePublicChoice takes apart at the first dash, so
        // a printed code can be given back as a choice.
        for (const PublicRegion &region : country.regions)
            streams.out << country.code << '-' << region.code << '\t' << data->nameOf(country.code, region.code)
                        << '\n';
    }
    streams.out.flush();
    return 0;
}

int AddPublic(const QString &database, const QString &dataFile, const QString &choice, YearRange years,
              const PublicOptions &options, Streams streams)
{
    const auto data = loadData(dataFile, streams);
    if (!data)
        return Failed;
    const PublicChoice chosen = ParsePublicChoice(choice);
    // holidays() would refuse an unknown country too; testing it here first gives a message that
    // points to the list of countries.
    if (!data->country(chosen.country)) {
        streams.err << QStringLiteral("there are no public holidays for \"%1\" (public --list names the countries)")
                           .arg(chosen.country)
                    << Qt::endl;
        return Failed;
    }
    QString why;
    // Region, types and years are checked in this call, before the service is created.
    const auto holidays = data->holidays(chosen.country, chosen.region, years.first, years.last, options, &why);
    if (!holidays) {
        streams.err << why << Qt::endl;
        return Failed;
    }
    HolidayService service(database);
    const auto added = service.addHolidays(*holidays);
    if (!added) {
        streams.err << DatabaseCause(database, added.status) << Qt::endl;
        return Failed;
    }
    const HolidayService::AddCounts &counts = added.value;
    streams.out << QStringLiteral("Added %1 of %2, %3 to %4; %5.")
                       .arg(counted(counts.added, "public holiday"))
                       .arg(data->nameOf(chosen.country, chosen.region))
                       .arg(years.first)
                       .arg(years.last)
                       .arg(wereThere(counts.alreadyThere))
                << Qt::endl;
    return 0;
}

// What the file held and what the import does with it, before it adds anything.
QString foundText(const ReadResult &read, FileFormat format, const ImportOptions &options, bool frequentToo)
{
    const ReadSummary &found = read.summary;
    // Days of frequent rules count as found only when they will be added. With 10 yearly days and
    // 40 frequent ones the text says 10 days, with the 40 under "left out", or 50 days when they
    // are included.
    const int days = int(read.holidays.size() + (frequentToo ? read.frequent.size() : 0));
    QString text = QStringLiteral("Found %1 in %2")
                       .arg(counted(days, format == FileFormat::Csv ? "holiday" : "day"),
                            counted(found.events + (frequentToo ? found.frequentEvents : 0),
                                    format == FileFormat::Csv ? "record" : "event"));
    // Each reason for leaving something out appears only when its count is above zero; with none,
    // the sentence ends after the number of events.
    QStringList left;
    if (found.cancelled > 0)
        left << counted(found.cancelled, "cancelled event");
    if (found.otherItems > 0)
        left << counted(found.otherItems, "to-do or other item");
    if (found.outsideYears > 0)
        left << QStringLiteral("%1 outside %2 to %3")
                    .arg(counted(found.outsideYears, "date"))
                    .arg(options.firstYear)
                    .arg(options.lastYear);
    if (found.moved > 0)
        left << QStringLiteral("%1 moved by another event").arg(counted(found.moved, "instance"));
    if (!read.frequent.empty() && !frequentToo)
        left << QStringLiteral("%1 of rules that repeat more often than every year (--frequent-rules yes adds them)")
                    .arg(counted(int(read.frequent.size()), "day"));
    if (!left.isEmpty())
        text += QStringLiteral("; left out: ") + left.join(QStringLiteral(", "));
    return text + QLatin1Char('.');
}

int Import(const QString &database, const QString &file, FileFormat format, const ImportOptions &options,
           Streams streams)
{
    const auto bytes = readInput(file, streams);
    if (!bytes)
        return Failed;
    ReadResult read = ReadHolidayFile(*bytes, format, options);
    if (read.error) {
        streams.err << ReadErrorText(file == QLatin1String("-") ? QStringLiteral("<stdin>") : file, *read.error)
                    << Qt::endl;
        return Failed;
    }
    // Has to come before the next statement, which moves read.holidays away and would leave
    // nothing to count. It is also shown when the database then fails.
    streams.out << foundText(read, format, options, options.frequentRules) << Qt::endl;
    std::vector<Holiday> holidays = std::move(read.holidays);
    // Appended after the yearly ones, so these come first in the list given to the service.
    if (options.frequentRules)
        holidays.insert(holidays.end(), read.frequent.cbegin(), read.frequent.cend());
    HolidayService service(database);
    const auto added = service.addHolidays(holidays);
    if (!added) {
        streams.err << DatabaseCause(database, added.status) << Qt::endl;
        return Failed;
    }
    const HolidayService::AddCounts &counts = added.value;
    streams.out << QStringLiteral("Imported %1; %2.").arg(counted(counts.added), wereThere(counts.alreadyThere))
                << Qt::endl;
    return 0;
}

int Export(const QString &database, const QString &file, FileFormat format, Streams streams)
{
    if (!DatabaseExists(database, streams))
        return Failed;
    HolidayService service(database);
    // Filled inside the producer and read after writeOutput returns, which is why the lambda
    // captures by reference.
    ExportResult exported;
    const bool written = writeOutput(
        file,
        [&](const std::function<bool(const QByteArray &)> &write) {
            exported = ExportHolidays(service, format, write);
            // Database trouble is reported here, where its cause is known; trouble with the
            // writing is left to writeOutput.
            if (!exported.status)
                streams.err << DatabaseCause(database, exported.status) << Qt::endl;
            // False for either kind of failure, so that a partial export is not taken for a
            // finished one.
            return exported.status.ok() && !exported.writeFailed;
        },
        streams);
    if (!written)
        return Failed;
    // A note, not a failure: iCalendar has no event without a date.
    if (exported.undated > 0)
        streams.err << QStringLiteral("%1 without a date %2 not in the file")
                           .arg(counted(exported.undated), QLatin1String(exported.undated == 1 ? "is" : "are"))
                    << Qt::endl;
    // With "-" the standard output holds the export itself, and a closing sentence would become
    // part of the data.
    if (file != QLatin1String("-"))
        streams.out << QStringLiteral("Exported %1 to %2.").arg(counted(exported.written), file) << Qt::endl;
    return 0;
}

// Connects under a connection name of its own, sets up the schema for the given roles and prints
// the report it gets back.
int ServerSetup(const QString &server, const QStringList &roles, Streams streams)
{
    const PostgresEngine engine(server);
    const QString name = engine.databaseName(QString());
    const QString connection = QStringLiteral("orvan-server-setup");
    PostgresSchema::SetupResult result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(engine.driverName(), connection);
        result.status = engine.connect(db);
        // Replaces the whole result, status included, so the test further down covers a failed
        // connection and a failed setup alike.
        if (result.status)
            result = PostgresSchema::setUp(engine, db, roles);
        db.close();
    }
    // Qt wants no QSqlDatabase object left for a connection that is removed; the inner block ends
    // db's life before this call.
    QSqlDatabase::removeDatabase(connection);
    if (!result.status) {
        streams.err << QStringLiteral("server-setup %1 failed: %2").arg(name, result.status.cause) << Qt::endl;
        return Failed;
    }
    streams.out << QStringLiteral("server-setup %1:").arg(name) << '\n';
    for (const QString &line : result.report)
        streams.out << "  " << line << '\n';
    streams.out.flush();
    return 0;
}

} // namespace HolidayCommands
