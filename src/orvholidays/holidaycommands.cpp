#include "orvholidays/holidaycommands.h"

#include "holidaydata/databaseengine.h"
#include "holidaydata/holiday.h"
#include "holidaydata/postgresengine.h"
#include "holidaydata/postgresschema.h"
#include "holidaydata/recordset.h"
#include "holidaydata/holidayservice.h"
#include "interchange/publicholidaydata.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QTextStream>

#include <cstdio>

namespace HolidayCommands {

namespace {

// The database as messages name it: the file, or the server that holds the holidays instead.
QString named(const QString &database)
{
    return HolidayEngine().databaseName(database);
}

QString cause(const QString &database, const DatabaseStatus &status)
{
    return QStringLiteral("the holiday database %1 cannot be used: %2").arg(named(database), status.cause);
}

QString yesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString isoOrEmpty(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

// Reading a database that is not there would make an empty one.
bool exists(const QString &database, Streams streams)
{
    if (!HolidayEngine().isFile() || QFileInfo::exists(database))
        return true;
    streams.err << QStringLiteral("there is no holiday database at %1").arg(database) << Qt::endl;
    return false;
}

std::optional<QByteArray> readInput(const QString &file, Streams streams)
{
    QFile input;
    const bool opened = file == QLatin1String("-") ? input.open(stdin, QIODevice::ReadOnly)
                                                   : (input.setFileName(file), input.open(QIODevice::ReadOnly));
    if (!opened) {
        streams.err << QStringLiteral("%1 cannot be read: %2").arg(file, input.errorString()) << Qt::endl;
        return std::nullopt;
    }
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        streams.err << QStringLiteral("%1 cannot be read: %2").arg(file, input.errorString()) << Qt::endl;
        return std::nullopt;
    }
    return bytes;
}

bool writeOutput(const QString &file, const QByteArray &bytes, Streams streams)
{
    if (file == QLatin1String("-")) {
        streams.out.flush();
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
            && std::fflush(stdout) == 0;
        if (!written)
            streams.err << QStringLiteral("the standard output cannot be written") << Qt::endl;
        return written;
    }
    // Replaced whole or not at all.
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.flush()
        || !output.commit()) {
        streams.err << QStringLiteral("%1 cannot be written: %2").arg(file, output.errorString()) << Qt::endl;
        return false;
    }
    return true;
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

int List(const QString &database, const HolidayQueryState &state, const QDate &currentDate, Streams streams)
{
    if (!exists(database, streams))
        return Failed;
    RecordSet set;
    set.setDatabaseName(database);
    set.setRecordSource(BuildHolidaySql(state, currentDate, set.engine()));
    if (const DatabaseStatus status = set.refresh(); !status) {
        streams.err << cause(database, status) << Qt::endl;
        return Failed;
    }
    const QLocale locale;
    for (int row = 0; row < set.recordCount(); ++row) {
        const Holiday h = set.holidayAt(row);
        const QString monthDay = h.MonthDay ? h.MonthDay->toString(QStringLiteral("MM-dd")) : QString();
        streams.out << h.Description << '\t' << (h.Date ? locale.dayName(h.Date->dayOfWeek()) : QString()) << '\t'
                    << isoOrEmpty(h.Date) << '\t' << yesNo(h.DayOff) << '\t' << yesNo(h.Recurring) << '\t' << monthDay
                    << '\n';
    }
    streams.out.flush();
    return 0;
}

std::optional<YearRange> ParseYears(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() > 2)
        return std::nullopt;
    bool firstOk = false, lastOk = false;
    YearRange years;
    years.first = parts[0].trimmed().toInt(&firstOk);
    years.last = parts.size() == 2 ? parts[1].trimmed().toInt(&lastOk) : years.first;
    if (parts.size() == 1)
        lastOk = firstOk;
    if (!firstOk || !lastOk || years.first < 100 || years.last > 9999 || years.first > years.last)
        return std::nullopt;
    return years;
}

int ListCountries(const QString &dataFile, Streams streams)
{
    const auto data = loadData(dataFile, streams);
    if (!data)
        return Failed;
    for (const PublicCountry &country : data->countries()) {
        streams.out << country.code << '\t' << country.name << '\n';
        for (const PublicRegion &region : country.regions)
            streams.out << country.code << '-' << region.code << '\t' << country.name << " (" << region.name << ")\n";
    }
    streams.out.flush();
    return 0;
}

int AddPublic(const QString &database, const QString &dataFile, const QString &choice, YearRange years, Streams streams)
{
    const auto data = loadData(dataFile, streams);
    if (!data)
        return Failed;
    const PublicChoice chosen = ParsePublicChoice(choice);
    QString why;
    const auto holidays = data->holidays(chosen.country, chosen.region, years.first, years.last, &why);
    if (!holidays) {
        streams.err << why << Qt::endl;
        return Failed;
    }
    HolidayService service(database);
    const auto added = service.addHolidays(*holidays);
    if (!added) {
        streams.err << cause(database, added.status) << Qt::endl;
        return Failed;
    }
    const HolidayService::AddCounts &counts = added.value;
    streams.out << QStringLiteral("Added %1 public holidays of %2, %3 to %4; %5 were there already.")
                       .arg(counts.added)
                       .arg(data->nameOf(chosen.country, chosen.region))
                       .arg(years.first)
                       .arg(years.last)
                       .arg(counts.alreadyThere)
                << Qt::endl;
    return 0;
}

int Import(const QString &database, const QString &file, FileFormat format, const ImportOptions &options,
           Streams streams)
{
    const auto bytes = readInput(file, streams);
    if (!bytes)
        return Failed;
    const ReadResult read = ReadHolidayFile(*bytes, format, options);
    if (read.error) {
        streams.err << ReadErrorText(file == QLatin1String("-") ? QStringLiteral("<stdin>") : file, *read.error)
                    << Qt::endl;
        return Failed;
    }
    HolidayService service(database);
    const auto added = service.addHolidays(read.holidays);
    if (!added) {
        streams.err << cause(database, added.status) << Qt::endl;
        return Failed;
    }
    const HolidayService::AddCounts &counts = added.value;
    streams.out
        << QStringLiteral("Imported %1 holidays; %2 were there already.").arg(counts.added).arg(counts.alreadyThere)
        << Qt::endl;
    return 0;
}

int Export(const QString &database, const QString &file, FileFormat format, Streams streams)
{
    if (!exists(database, streams))
        return Failed;
    HolidayService service(database);
    const auto holidays = service.allHolidays();
    if (!holidays) {
        streams.err << cause(database, holidays.status) << Qt::endl;
        return Failed;
    }
    const WriteResult written = WriteHolidayFile(holidays.value, format);
    if (!writeOutput(file, written.bytes, streams))
        return Failed;
    // A note, not a failure: iCalendar has no event without a date.
    if (written.undated > 0)
        streams.err << QStringLiteral("%1 holidays without a date are not in the file").arg(written.undated)
                    << Qt::endl;
    if (file != QLatin1String("-"))
        streams.out << QStringLiteral("Exported %1 holidays to %2.").arg(written.written).arg(file) << Qt::endl;
    return 0;
}

int ServerSetup(const QString &server, const QStringList &roles, Streams streams)
{
    const PostgresEngine engine(server);
    const QString name = engine.databaseName(QString());
    const QString connection = QStringLiteral("orvan-server-setup");
    PostgresSchema::SetupResult result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(engine.driverName(), connection);
        result.status = engine.connect(db);
        if (result.status)
            result = PostgresSchema::setUp(engine, db, roles);
        db.close();
    }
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
