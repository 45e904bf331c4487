#include "orvholidays/orvholidays.h"

#include "interchange/publicholidaydata.h"
#include "orvholidays/holidaycommands.h"
#include "state/programstate.h"
#include "support/databaselocation.h"
#include "support/filelocations.h"
#include "support/inisettings.h"
#include "support/utilities.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace HolidayCommands;

const QString Name = QStringLiteral("orvholidays");

const char Usage[] = R"(Usage: orvholidays [--database DIR] COMMAND ...

The holiday database of Orvan Calendar from the command line. It is found as
the calendar finds it (the Database Path of its settings file), or in DIR.

Commands:
  list [--year Y | --month Y-M] [--days-off]
       [--sort description|date|monthday|dayoff|recurring] [--descending]
      Print the holidays as the schedule selects and orders them, one a line,
      tab-separated: Description, Day, Date, Day Off, Recurring, MM-DD.
  public COUNTRY[-REGION] [--years FROM-TO]
      Add a country's public holidays (default: this year and the next four).
  public --list
      Name the countries and regions.
  import FILE [--format ics|csv] [--years FROM-TO] [--day-off yes|no]
      Add the holidays of an iCalendar or CSV file ("-": standard input).
      Rules other than "every year on this day" are written out for the years
      (default: this year and the next two); --day-off is for holidays whose
      file does not say (default: yes).
  export FILE [--format ics|csv]
      Write every holiday to an iCalendar or CSV file ("-": standard output).
  server-setup [--grant ROLE]...
      On the Database Server of the settings, as the owner of its database:
      make the holiday table, its indexes and triggers where missing, and
      grant each ROLE what a staff member needs. Safe to run again.

Options:
  --database DIR   The folder of holidays.mdb.
  -h, --help       Show this help.
  -v, --version    Show the version.
)";

struct Command
{
    const char *name;
    int arguments; // positional arguments after the command's name
    const char *options; // the options it takes, besides --database
};

const Command Commands[] = {
    {"list", 0, "year month days-off sort descending"},
    {"public", 1, "years list"},
    {"import", 1, "format years day-off"},
    {"export", 1, "format"},
    {"server-setup", 0, "grant"},
};

class Run
{
public:
    int operator()(const QStringList &arguments);

private:
    int usage(const QString &message)
    {
        m_errors << message << QStringLiteral(" (see orvholidays --help)") << '\n';
        return UsageError;
    }
    std::optional<QString> databaseFile(bool forWriting);
    std::optional<FileFormat> formatFor(const QString &file);
    int list();
    int serverSetup();
    int run(const Command &command, const QStringList &positional);

    QCommandLineParser m_parser;
    QString m_errorText;
    QTextStream m_errors{&m_errorText};
    QTextStream m_out{stdout};
    FileLocations m_files;
    QString m_appPath;

    friend int ::RunOrvHolidays(const QStringList &arguments);
};

std::optional<QString> Run::databaseFile(bool forWriting)
{
    QString directory;
    if (m_parser.isSet(QStringLiteral("database"))) {
        directory = m_parser.value(QStringLiteral("database"));
        if (directory.isEmpty())
            directory = QStringLiteral(".");
        directory = AddBackslash(directory);
    } else {
        // As the calendar does: the settings file of the program's placement,
        // the user's folders created for an installed copy.
        if (forWriting)
            CreateUserDirectories(m_files);
        const QString settings = SettingsPathFor(m_files.settingsDirectory, false, DeveloperDirectory());
        // A server named there holds the holidays instead of the file, and the path does not matter.
        Globals.DatabaseServer = DatabaseServerFrom(settings);
        if (!Globals.DatabaseServer.isEmpty())
            return QStringLiteral("holidays.mdb");
        const auto found = DatabaseDirectoryFrom(settings, m_appPath, m_files.databaseDirectory);
        if (!found) {
            m_errors << QStringLiteral("no path for the database: Database Path of %1 is blank").arg(settings) << '\n';
            return std::nullopt;
        }
        directory = *found;
    }
    return directory + QStringLiteral("holidays.mdb");
}

std::optional<FileFormat> Run::formatFor(const QString &file)
{
    if (m_parser.isSet(QStringLiteral("format"))) {
        const auto format = FormatNamed(m_parser.value(QStringLiteral("format")));
        if (!format)
            usage(QStringLiteral("--format is ics or csv, not '%1'").arg(m_parser.value(QStringLiteral("format"))));
        return format;
    }
    const auto format = file == QLatin1String("-") ? std::nullopt : FormatOfFileName(file);
    if (!format)
        usage(QStringLiteral("cannot tell the format of '%1': name it .ics or .csv, or give --format").arg(file));
    return format;
}

int Run::list()
{
    HolidayQueryState state;
    QDate current = QDate::currentDate();
    if (m_parser.isSet(QStringLiteral("year")) && m_parser.isSet(QStringLiteral("month")))
        return usage(QStringLiteral("--year and --month exclude each other"));
    if (m_parser.isSet(QStringLiteral("year"))) {
        bool ok = false;
        const int year = m_parser.value(QStringLiteral("year")).toInt(&ok);
        if (!ok || year < 100 || year > 9999)
            return usage(QStringLiteral("--year is a year, not '%1'").arg(m_parser.value(QStringLiteral("year"))));
        state.SelectWhich = HolidayQueryState::CurrentYear;
        current = QDate(year, 1, 1);
    } else if (m_parser.isSet(QStringLiteral("month"))) {
        current = QDate::fromString(m_parser.value(QStringLiteral("month")) + QStringLiteral("-01"), Qt::ISODate);
        if (!current.isValid())
            return usage(QStringLiteral("--month is a year and month (2025-12), not '%1'")
                             .arg(m_parser.value(QStringLiteral("month"))));
        state.SelectWhich = HolidayQueryState::CurrentMonth;
    }
    state.DaysOffOnly = m_parser.isSet(QStringLiteral("days-off"));
    state.SortDescending = m_parser.isSet(QStringLiteral("descending"));
    if (m_parser.isSet(QStringLiteral("sort"))) {
        const QStringList keys{QStringLiteral("description"), QStringLiteral("date"), QStringLiteral("monthday"),
                               QStringLiteral("dayoff"), QStringLiteral("recurring")};
        const qsizetype key = keys.indexOf(m_parser.value(QStringLiteral("sort")).toLower());
        if (key < 0)
            return usage(QStringLiteral("--sort is one of %1").arg(keys.join(QLatin1Char('|'))));
        state.SortBy = int(key);
    }
    const auto database = databaseFile(false);
    if (!database)
        return Failed;
    return List(*database, state, current, {m_out, m_errors});
}

int Run::serverSetup()
{
    if (m_parser.isSet(QStringLiteral("database")))
        return usage(
            QStringLiteral("--database names a file; server-setup is for the Database Server of the settings"));
    if (!databaseFile(false))
        return Failed;
    if (Globals.DatabaseServer.isEmpty()) {
        m_errors << QStringLiteral("server-setup needs a Database Server in section Files of %1")
                        .arg(SettingsPathFor(m_files.settingsDirectory, false, DeveloperDirectory()))
                 << '\n';
        return Failed;
    }
    return ServerSetup(Globals.DatabaseServer, m_parser.values(QStringLiteral("grant")), {m_out, m_errors});
}

int Run::run(const Command &command, const QStringList &positional)
{
    const QString name = QString::fromLatin1(command.name);
    const QString argument = positional.value(1);
    const QDate today = QDate::currentDate();
    if (name == QLatin1String("list"))
        return list();
    if (name == QLatin1String("server-setup"))
        return serverSetup();
    if (name == QLatin1String("public")) {
        const QString data = PublicHolidayData::FileBesideHelp(m_files.helpFile);
        if (m_parser.isSet(QStringLiteral("list"))) {
            if (!argument.isEmpty())
                return usage(QStringLiteral("public --list takes no country"));
            return ListCountries(data, {m_out, m_errors});
        }
        if (argument.isEmpty())
            return usage(QStringLiteral("public needs a country, such as DE or US-CA (public --list names them)"));
        YearRange years{today.year(), today.year() + 4};
        if (m_parser.isSet(QStringLiteral("years"))) {
            const auto given = ParseYears(m_parser.value(QStringLiteral("years")));
            if (!given)
                return usage(QStringLiteral("--years is FROM-TO, such as 2025-2029"));
            years = *given;
        }
        const auto database = databaseFile(true);
        return database ? AddPublic(*database, data, argument, years, {m_out, m_errors}) : Failed;
    }
    if (argument.isEmpty())
        return usage(
            QStringLiteral("%1 needs a file (\"-\" for standard %2)")
                .arg(name, name == QLatin1String("import") ? QStringLiteral("input") : QStringLiteral("output")));
    const auto format = formatFor(argument);
    if (!format)
        return UsageError;
    if (name == QLatin1String("export")) {
        const auto database = databaseFile(false);
        return database ? Export(*database, argument, *format, {m_out, m_errors}) : Failed;
    }
    ImportOptions options = DefaultImportOptions(today);
    if (m_parser.isSet(QStringLiteral("years"))) {
        const auto given = ParseYears(m_parser.value(QStringLiteral("years")));
        if (!given)
            return usage(QStringLiteral("--years is FROM-TO, such as 2025-2027"));
        options.firstYear = given->first;
        options.lastYear = given->last;
    }
    if (m_parser.isSet(QStringLiteral("day-off"))) {
        const QString value = m_parser.value(QStringLiteral("day-off")).toLower();
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            return usage(QStringLiteral("--day-off is yes or no"));
        options.dayOff = value == QLatin1String("yes");
    }
    const auto database = databaseFile(true);
    return database ? Import(*database, argument, *format, options, {m_out, m_errors}) : Failed;
}

int Run::operator()(const QStringList &arguments)
{
    m_parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, QString()},
        {{QStringLiteral("v"), QStringLiteral("version")}, QString()},
        {QStringLiteral("database"), QString(), QStringLiteral("dir")},
        {QStringLiteral("year"), QString(), QStringLiteral("year")},
        {QStringLiteral("month"), QString(), QStringLiteral("month")},
        {QStringLiteral("days-off"), QString()},
        {QStringLiteral("sort"), QString(), QStringLiteral("key")},
        {QStringLiteral("descending"), QString()},
        {QStringLiteral("years"), QString(), QStringLiteral("years")},
        {QStringLiteral("list"), QString()},
        {QStringLiteral("format"), QString(), QStringLiteral("format")},
        {QStringLiteral("day-off"), QString(), QStringLiteral("yes|no")},
        {QStringLiteral("grant"), QString(), QStringLiteral("role")},
    });
    if (!m_parser.parse(arguments))
        return usage(m_parser.errorText());
    if (m_parser.isSet(QStringLiteral("help"))) {
        m_out << QString::fromUtf8(Usage);
        return 0;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        m_out << Name << QLatin1Char(' ') << QStringLiteral(ORV_VERSION_TEXT) << '\n';
        return 0;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (positional.isEmpty())
        return usage(QStringLiteral("no command: list, public, import, export or server-setup"));
    const Command *command = nullptr;
    for (const Command &known : Commands) {
        if (positional[0] == QLatin1String(known.name))
            command = &known;
    }
    if (!command)
        return usage(QStringLiteral("unknown command '%1'").arg(positional[0]));
    if (positional.size() > command->arguments + 1)
        return usage(QStringLiteral("unexpected argument '%1'").arg(positional[command->arguments + 1]));
    for (const QString &option : m_parser.optionNames()) {
        const QStringList allowed = QString::fromLatin1(command->options).split(QLatin1Char(' '));
        if (option != QLatin1String("database") && !allowed.contains(option))
            return usage(QStringLiteral("--%1 does not go with %2").arg(option, positional[0]));
    }
    QString programFolder = QCoreApplication::applicationDirPath();
    m_appPath = AddBackslash(programFolder);
    m_files = LocateProgramFiles(m_appPath);
    return run(*command, positional);
}

} // namespace

int RunOrvHolidays(const QStringList &arguments)
{
    Run run;
    const int status = run(arguments);
    run.m_out.flush();
    run.m_errors.flush();
    // One line each, as "orvholidays: why".
    for (const QString &line : run.m_errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(stderr, "%s: %s\n", qPrintable(Name), line.toLocal8Bit().constData());
    return status;
}
