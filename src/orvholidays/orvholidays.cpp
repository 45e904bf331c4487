/*
 * Turns one command line into one call of a holiday or working-day command and an exit status.
 * Dash-led arguments that are not options are set aside first, then the options are parsed and
 * checked against a table of commands, and the program's files and settings are located before
 * anything is run. A command checks its arguments before it asks for the database path, so that a
 * usage mistake touches no database. Error text is collected in a string while the command runs
 * and is printed last, after standard output has been flushed and tested, because lost output can
 * still turn a success into a failure.
 */
#include "orvholidays/orvholidays.h"

#include "holidaydata/engines/databaseengine.h"
#include "interchange/publicholidaydata.h"
#include "orvholidays/holidaycommands.h"
#include "orvholidays/workdaycommands.h"
#include "state/programstate.h"
#include "settings/databaselocation.h"
#include "settings/filelocations.h"
#include "settings/settingsfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using namespace HolidayCommands;

// Written before the version number and in front of every line on standard error.
const QString Name = QStringLiteral("orvholidays");

// Printed as it stands for --help. The parser's option list carries no descriptions, so a changed
// option or command has to be changed here by hand as well.
const char Usage[] = R"(Usage: orvholidays [--database DIR] COMMAND ...

The holiday database of Orvan Calendar from the command line. It is found as
the calendar finds it (the Database Path of its settings file), or in DIR.

Commands:
  list [--year Y | --month Y-M] [--days-off]
       [--sort description|date|monthday|dayoff|recurring] [--descending]
      Print the holidays as the schedule selects and orders them, one a line,
      tab-separated: Description, Day, Date, Day Off, Recurring, MM-DD.
  public COUNTRY[-REGION] [--years FROM-TO] [--types TYPE,...] [--language LANG]
      Add a country's public holidays as days off (default: this year and the
      next four); --types adds bank, optional, school or observance days too,
      as not days off. Names come in LANG (default: the user's language) where
      the data has them, else in the country's own.
  public --list
      Name the countries and regions, after a line naming the data's version.
  import FILE [--format ics|csv] [--years FROM-TO] [--day-off yes|no]
              [--frequent-rules yes|no]
      Add the holidays of an iCalendar or CSV file ("-": standard input).
      Rules other than "every year on this day" are written out for the years
      (default: this year and the next two); the days of rules that repeat
      more often than every year (a weekly meeting) only with
      --frequent-rules yes. --day-off is for holidays whose file does not say
      (default: yes). It says what it found before it adds anything.
  export FILE [--format ics|csv]
      Write every holiday to an iCalendar or CSV file ("-": standard output).
  days FROM TO [--days-off]
      Print every holiday falling from FROM to TO, recurring ones in each year,
      one a line, tab-separated: Date, Description, Day Off.
  workdays FROM TO
      Print the working days from FROM to TO, both counted (negative when
      FROM is after TO).
  add-workdays DATE N
      Print the date N working days after DATE (before it for a negative N);
      N = 0 gives DATE when it is a working day, else the next one.
  is-day-off DATE
      Exit 0 and print why when DATE is a day off, 1 when it is a working day,
      3 when that cannot be told (the database or the output failed).
  Dates are ISO (2027-03-30). Working days are those of "Working Days" in
  section "Calendar" of the settings file (default Mon,Tue,Wed,Thu,Fri),
  less the days of Day Off holidays.
  server-setup [--grant ROLE]...
      On the Database Server of the settings, as the owner of its database:
      make the holiday table, its indexes and triggers where missing, and
      grant each ROLE what a staff member needs. Safe to run again.

Options:
  --database DIR   The folder of holidays.mdb.
  -h, --help       Show this help.
  -v, --version    Show the version.
)";

// One row of the command table, against which the command line is checked before the command's own
// function sees it.
struct Command
{
    // Compared with the first positional argument, case included.
    const char *name;
    int arguments; // positional arguments after the command's name
    const char *options; // the options it takes, besides --database
};

// The argument count is an upper limit: too few are noticed by the command itself. It also steers
// run(), which sends every row with 2 to workdayCommand(), so another kind of command with two
// arguments needs its own branch before that test. Option names are written without dashes and
// separated by exactly one space, since they are split at single spaces.
const Command Commands[] = {
    {"list", 0, "year month days-off sort descending"},
    {"public", 1, "years list types language"},
    {"import", 1, "format years day-off frequent-rules"},
    {"export", 1, "format"},
    {"days", 2, "days-off"},
    {"workdays", 2, ""},
    {"add-workdays", 2, ""},
    {"is-day-off", 1, ""},
    {"server-setup", 0, "grant"},
};

// A region code such as "-BY" where public expects its country is that
// argument, not the options B and Y, and so is add-workdays' negative count:
// these commands' arguments that name no option go after "--", every argument
// in its order.
QStringList WithDashLedArguments(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    // The parser skips the first element as the program's name, so it has to stay in front;
    // value(0) gives an empty string for an empty list.
    QStringList named{arguments.value(0)};
    QStringList positional;
    bool ended = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (ended || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            positional << argument;
            continue;
        }
        // Dropped here, because one "--" is put before all the positional arguments at the end.
        if (argument == QLatin1String("--")) {
            ended = true;
            continue;
        }
        // The bare name, without dashes or an attached value: "--years=2025-2029" gives "years",
        // "-BY" gives "BY" and "-5" gives "5".
        const QString name =
            argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        // Whole names are compared, so "BY" matches nothing although the parser itself would read
        // "-BY" as two short options.
        const auto option = std::find_if(options.cbegin(), options.cend(), [&name](const QCommandLineOption &known) {
            return known.names().contains(name);
        });
        // The command is the first positional argument met so far. An unknown option before it, or
        // with another command, therefore still reaches the parser, which reports it.
        const QString &command = positional.value(0);
        if (option == options.cend()
            && (command == QLatin1String("public") || command == QLatin1String("add-workdays"))) {
            // In "add-workdays 2027-03-30 -5" the -5 lands here and becomes N. A mistyped option
            // of these two commands lands here too, and is refused later as a country, a number or
            // an unexpected argument.
            positional << argument;
            continue;
        }
        // An option that takes a value brings the next argument along, even one that begins with a
        // dash. Otherwise DIR in "--database DIR list" would be taken for the command. With "="
        // the value is already attached, and at the end of the line the parser is left to report
        // that it is missing.
        named << argument;
        if (option != options.cend() && !option->valueName().isEmpty() && !argument.contains(QLatin1Char('='))
            && i + 1 < arguments.size())
            named << arguments[++i];
    }
    // Behind "--" the parser reads nothing as an option, so the arguments set aside above come
    // back from positionalArguments() unchanged.
    return named + QStringList{QStringLiteral("--")} + positional;
}

// The state of one invocation. The paths and the command's name are set only after the command
// line has passed its checks; help, version and early usage errors return while they are still
// empty.
class Run
{
public:
    // Returns the exit status. Messages are still in m_errorText afterwards, and output may still
    // be buffered, so the caller has to deal with both.
    int operator()(const QStringList &arguments);

private:
    // Records the message and returns the status for it, so that a check can end its function with
    // "return usage(...)".
    int usage(const QString &message)
    {
        m_errors << message << QStringLiteral(" (see orvholidays --help)") << '\n';
        return UsageError;
    }
    std::optional<QString> databaseFile(bool forWriting);
    std::optional<FileFormat> formatFor(const QString &file);
    int list();
    int workdayCommand(const QString &name, const QStringList &positional);
    int serverSetup();
    int publicCommand(const QString &argument, const QDate &today);
    int run(const Command &command, const QStringList &positional);

    QCommandLineParser m_parser;
    // Declared before m_errors, which is constructed with its address.
    QString m_errorText;
    QTextStream m_errors{&m_errorText};
    // Buffered, and written through the C library's stdout, which has a buffer of its own;
    // outputProblem() empties both.
    QTextStream m_out{stdout};
    FileLocations m_files;
    QString m_appPath;
    // The path of the settings file. It is set with --database too, because Working Days is read
    // from it whichever database is used.
    QString m_settings;
    // The command that ran, once the arguments were read.
    QString m_command;

    // The function reads the streams, the error text and the command's name after the run. The
    // "::" is needed: without it this would befriend a different function, inside the unnamed
    // namespace.
    friend int ::RunOrvHolidays(const QStringList &arguments);
};

// Gives the path of the database, or nullopt once the reason is in m_errors. With --database
// neither the database settings nor the server are looked at. forWriting matters only without it,
// when the user's folders may have to be created.
std::optional<QString> Run::databaseFile(bool forWriting)
{
    QString directory;
    if (m_parser.isSet(QStringLiteral("database"))) {
        directory = m_parser.value(QStringLiteral("database"));
        // An empty value stands for the current folder.
        if (directory.isEmpty())
            directory = QStringLiteral(".");
        directory = AddBackslash(directory);
    } else {
        // As the calendar does: the settings file of the program's placement,
        // the user's folders created for an installed copy.
        if (forWriting)
            CreateUserDirectories(m_files);
        const QString &settings = m_settings;
        // A server named there holds the holidays instead of the file, and the path does not matter.
        Globals.DatabaseServer = DatabaseServerFrom(settings);
        UseDatabaseServer(Globals.DatabaseServer);
        // The bare file name only tells the caller to go on. Whoever must know that a server is in
        // use looks at Globals.DatabaseServer, as serverSetup() does.
        if (!Globals.DatabaseServer.isEmpty())
            return QStringLiteral("holidays.mdb");
        const auto found = DatabaseDirectoryFrom(settings, m_appPath, m_files.databaseDirectory);
        if (!found) {
            m_errors << QStringLiteral("no path for the database: Database Path of %1 is blank").arg(settings) << '\n';
            return std::nullopt;
        }
        directory = *found;
    }
    // The name is joined without a separator, so the directory has to end in one on both ways
    // here.
    return directory + QStringLiteral("holidays.mdb");
}

// A given --format wins over the file's name, and a wrong one is an error, not a reason to try the
// name. On nullopt the message is already recorded, so the caller just returns UsageError.
std::optional<FileFormat> Run::formatFor(const QString &file)
{
    if (m_parser.isSet(QStringLiteral("format"))) {
        const auto format = FormatNamed(m_parser.value(QStringLiteral("format")));
        if (!format)
            usage(QStringLiteral("--format is ics or csv, not '%1'").arg(m_parser.value(QStringLiteral("format"))));
        return format;
    }
    // Standard input and output have no name to tell a format by, so "-" needs --format.
    const auto format = file == QLatin1String("-") ? std::nullopt : FormatOfFileName(file);
    if (!format)
        usage(QStringLiteral("cannot tell the format of '%1': name it .ics or .csv, or give --format").arg(file));
    return format;
}

// Turns the options into a query state and a reference date. Without --year or --month the state
// keeps its own default selection and the date is today.
int Run::list()
{
    HolidayQueryState state;
    QDate current = QDate::currentDate();
    if (m_parser.isSet(QStringLiteral("year")) && m_parser.isSet(QStringLiteral("month")))
        return usage(QStringLiteral("--year and --month exclude each other"));
    if (m_parser.isSet(QStringLiteral("year"))) {
        bool ok = false;
        const int year = m_parser.value(QStringLiteral("year")).toInt(&ok);
        // A short form such as 25 is refused, not taken for 2025.
        if (!ok || year < 100 || year > 9999)
            return usage(QStringLiteral("--year is a year, not '%1'").arg(m_parser.value(QStringLiteral("year"))));
        state.SelectWhich = HolidayQueryState::CurrentYear;
        current = QDate(year, 1, 1);
    } else if (m_parser.isSet(QStringLiteral("month"))) {
        // The first of the month stands for the month: "2025-12" becomes 2025-12-01, while
        // "2025-13" gives an invalid date.
        current = QDate::fromString(m_parser.value(QStringLiteral("month")) + QStringLiteral("-01"), Qt::ISODate);
        if (!current.isValid())
            return usage(QStringLiteral("--month is a year and month (2025-12), not '%1'")
                             .arg(m_parser.value(QStringLiteral("month"))));
        state.SelectWhich = HolidayQueryState::CurrentMonth;
    }
    state.DaysOffOnly = m_parser.isSet(QStringLiteral("days-off"));
    state.SortDescending = m_parser.isSet(QStringLiteral("descending"));
    if (m_parser.isSet(QStringLiteral("sort"))) {
        // The position in this list is the number stored in SortBy, so "monthday" gives 2. The
        // order must agree with the query's sort keys; reordering the names would silently sort by
        // another column.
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

// Serves days, workdays, add-workdays and is-day-off: the arguments are checked first, then the
// database and the working week are settled, and last the command is chosen by name.
int Run::workdayCommand(const QString &name, const QStringList &positional)
{
    const int wanted = name == QLatin1String("is-day-off") ? 1 : 2;
    // The command's own name is positional[0], hence the 1. Too many arguments were refused
    // earlier, so in practice this finds missing ones.
    if (positional.size() != wanted + 1)
        return usage(name == QLatin1String("add-workdays") ? QStringLiteral("add-workdays needs a DATE and a number N")
                         : wanted == 1                     ? QStringLiteral("%1 needs a DATE").arg(name)
                                                           : QStringLiteral("%1 needs FROM and TO").arg(name));
    const auto first = IsoDay(positional[1]);
    if (!first)
        return usage(QStringLiteral("'%1' is not a date (write dates as 2027-03-30)").arg(positional[1]));
    // Filled only for days and workdays, by the assignment inside the "else if" condition below;
    // only those two dereference it.
    std::optional<QDate> second;
    qint64 n = 0;
    if (name == QLatin1String("add-workdays")) {
        bool ok = false;
        n = positional[2].toLongLong(&ok);
        // Further than the calendar's range reaches with any week.
        if (!ok || n < -3700000 || n > 3700000)
            return usage(QStringLiteral("'%1' is not a whole number of working days").arg(positional[2]));
    } else if (wanted == 2 && !(second = IsoDay(positional[2]))) {
        return usage(QStringLiteral("'%1' is not a date (write dates as 2027-03-30)").arg(positional[2]));
    }
    const auto database = databaseFile(false);
    // Failed is 1, which from is-day-off means a working day, so that command has a status of its
    // own for "cannot be told".
    if (!database)
        return name == QLatin1String("is-day-off") ? WorkdayCommands::DayOffUnknown : Failed;
    QString text;
    // A missing entry is passed as nullopt and so stays distinct from one that is there but empty.
    const auto setting = WorkingWeekFromSetting(
        ReadIniEntry(QStringLiteral("Calendar"), QStringLiteral("Working Days"), text, m_settings)
            ? std::optional<QString>(text)
            : std::nullopt);
    // A warning only: the command goes on with the week it was given, and the exit status does not
    // change.
    if (!setting.warning.isEmpty())
        m_errors << setting.warning << '\n';
    const Streams streams{m_out, m_errors};
    if (name == QLatin1String("days"))
        return WorkdayCommands::Days(*database, *first, *second, m_parser.isSet(QStringLiteral("days-off")), streams);
    if (name == QLatin1String("workdays"))
        return WorkdayCommands::Workdays(*database, setting.week, *first, *second, streams);
    if (name == QLatin1String("add-workdays"))
        return WorkdayCommands::AddWorkdays(*database, setting.week, *first, n, streams);
    // Only is-day-off is left, as run() sends no other name here.
    return WorkdayCommands::IsDayOff(*database, setting.week, *first, streams);
}

int Run::serverSetup()
{
    // databaseFile() would skip the server setting if --database were given, so the pair is
    // refused before it is called.
    if (m_parser.isSet(QStringLiteral("database")))
        return usage(
            QStringLiteral("--database names a file; server-setup is for the Database Server of the settings"));
    // Called for its effect: it reads the server from the settings into Globals.DatabaseServer,
    // which the next test needs. The path it returns is not used.
    if (!databaseFile(false))
        return Failed;
    if (Globals.DatabaseServer.isEmpty()) {
        m_errors << QStringLiteral("server-setup needs a Database Server in section Files of %1").arg(m_settings)
                 << '\n';
        return Failed;
    }
    // One entry for each --grant given; without any, the list is empty.
    return ServerSetup(Globals.DatabaseServer, m_parser.values(QStringLiteral("grant")), {m_out, m_errors});
}

int Run::publicCommand(const QString &argument, const QDate &today)
{
    const QString data = PublicHolidayData::FileBesideHelp(m_files.helpFile);
    // Handled first because listing needs the data file alone, no country and no database.
    if (m_parser.isSet(QStringLiteral("list"))) {
        if (!argument.isEmpty())
            return usage(QStringLiteral("public --list takes no country"));
        return ListCountries(data, {m_out, m_errors});
    }
    if (argument.isEmpty())
        return usage(QStringLiteral("public needs a country, such as DE or US-CA (public --list names them)"));
    // "public -BY" arrives here because dash-led arguments were kept as positional ones. "public
    // DE -BY" does not get this far: it has one argument too many.
    if (argument.startsWith(QLatin1Char('-')))
        return usage(QStringLiteral("'%1' names no country: a region follows its country's code, such as DE-BY "
                                    "(public --list names them)")
                         .arg(argument));
    PublicOptions options;
    // The user's languages in order of preference. --language replaces the whole list, so they are
    // then no longer tried.
    options.languages = QLocale().uiLanguages();
    if (m_parser.isSet(QStringLiteral("language")))
        options.languages = QStringList{m_parser.value(QStringLiteral("language"))};
    if (m_parser.isSet(QStringLiteral("types"))) {
        // The kinds named add to the public holidays, as in the dialog.
        for (const QString &type :
             m_parser.value(QStringLiteral("types")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Compared with case, unlike the --sort keys. One unknown type ends the command before
            // anything is added.
            if (!PublicHolidayTypes().contains(type))
                return usage(QStringLiteral("--types takes %1, not '%2'")
                                 .arg(PublicHolidayTypes().join(QLatin1Char(',')), type));
            options.types << type;
        }
        options.types.removeDuplicates();
    }
    // Both ends count, so in 2025 this is 2025 to 2029, five years.
    YearRange years{today.year(), today.year() + 4};
    if (m_parser.isSet(QStringLiteral("years"))) {
        const auto given = ParseYears(m_parser.value(QStringLiteral("years")));
        if (!given)
            return usage(QStringLiteral("--years is FROM-TO, such as 2025-2029"));
        years = *given;
    }
    // Asked for last, since it may create the user's folders; a usage mistake above leaves none
    // behind.
    const auto database = databaseFile(true);
    return database ? AddPublic(*database, data, argument, years, options, {m_out, m_errors}) : Failed;
}

// Picks the function for the command; what is left after the tests for names is import and export,
// which share the file and format checks.
int Run::run(const Command &command, const QStringList &positional)
{
    const QString name = QString::fromLatin1(command.name);
    // value(1) is empty when the argument was left out, so a missing argument and an empty one are
    // treated alike.
    const QString argument = positional.value(1);
    const QDate today = QDate::currentDate();
    if (name == QLatin1String("list"))
        return list();
    // The count covers days, workdays and add-workdays; is-day-off takes one argument and has to
    // be named.
    if (command.arguments == 2 || name == QLatin1String("is-day-off"))
        return workdayCommand(name, positional);
    if (name == QLatin1String("server-setup"))
        return serverSetup();
    if (name == QLatin1String("public"))
        return publicCommand(argument, today);
    if (argument.isEmpty())
        return usage(
            QStringLiteral("%1 needs a file (\"-\" for standard %2)")
                .arg(name, name == QLatin1String("import") ? QStringLiteral("input") : QStringLiteral("output")));
    const auto format = formatFor(argument);
    if (!format)
        return UsageError;
    // Exporting only reads, so no folders are created for it.
    if (name == QLatin1String("export")) {
        const auto database = databaseFile(false);
        return database ? Export(*database, argument, *format, {m_out, m_errors}) : Failed;
    }
    // Starts from the defaults for today; each option below overwrites just its own part.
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
        // Anything but yes and no has been refused, so "not yes" can only mean no here.
        options.dayOff = value == QLatin1String("yes");
    }
    if (m_parser.isSet(QStringLiteral("frequent-rules"))) {
        const QString value = m_parser.value(QStringLiteral("frequent-rules")).toLower();
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            return usage(QStringLiteral("--frequent-rules is yes or no"));
        options.frequentRules = value == QLatin1String("yes");
    }
    const auto database = databaseFile(true);
    return database ? Import(*database, argument, *format, options, {m_out, m_errors}) : Failed;
}

// Goes from the cheapest check to the dearest: syntax, help and version, the command's name, its
// argument count, its options, and only then the program's files.
int Run::operator()(const QStringList &arguments)
{
    // Also read by WithDashLedArguments(), which tells by a non-empty value name that an option
    // takes a value; leaving that name out would break both the parsing and the sorting of
    // arguments.
    const QList<QCommandLineOption> options{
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
        {QStringLiteral("types"), QString(), QStringLiteral("types")},
        {QStringLiteral("language"), QString(), QStringLiteral("language")},
        {QStringLiteral("format"), QString(), QStringLiteral("format")},
        {QStringLiteral("day-off"), QString(), QStringLiteral("yes|no")},
        {QStringLiteral("frequent-rules"), QString(), QStringLiteral("yes|no")},
        {QStringLiteral("grant"), QString(), QStringLiteral("role")},
    };
    m_parser.addOptions(options);
    // parse() and not process(), which would print messages and end the program by itself. So help
    // and version have to be handled below.
    if (!m_parser.parse(WithDashLedArguments(arguments, options)))
        return usage(m_parser.errorText());
    // Tested before the command, so --help works without one and also after one, as in "list
    // --help".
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
        return usage(QStringLiteral(
            "no command: list, public, import, export, days, workdays, add-workdays, is-day-off or server-setup"));
    const Command *command = nullptr;
    for (const Command &known : Commands) {
        if (positional[0] == QLatin1String(known.name))
            command = &known;
    }
    if (!command)
        return usage(QStringLiteral("unknown command '%1'").arg(positional[0]));
    // "workdays A B C" has four positional arguments where three are allowed, and the message
    // names positional[3], the C.
    if (positional.size() > command->arguments + 1)
        return usage(QStringLiteral("unexpected argument '%1'").arg(positional[command->arguments + 1]));
    // Refuses an option that is known but belongs to another command, such as --years with list,
    // instead of ignoring it. A command with no options has one empty entry here, which matches no
    // option name.
    for (const QString &option : m_parser.optionNames()) {
        const QStringList allowed = QString::fromLatin1(command->options).split(QLatin1Char(' '));
        if (option != QLatin1String("database") && !allowed.contains(option))
            return usage(QStringLiteral("--%1 does not go with %2").arg(option, positional[0]));
    }
    QString programFolder = QCoreApplication::applicationDirPath();
    m_appPath = AddBackslash(programFolder);
    // Each step needs the one before: the program's folder leads to its files, and those to the
    // settings path. The commands rely on all three.
    m_files = LocateProgramFiles(m_appPath);
    m_settings = SettingsPathFor(m_files.settingsDirectory, false, DeveloperDirectory());
    m_command = QString::fromLatin1(command->name);
    return run(*command, positional);
}

// Why what was printed did not all reach standard output (a full disk, a
// closed descriptor); empty when it did.
QString outputProblem(QTextStream &out)
{
    // First the text stream's buffer into stdout, then the C library's to the descriptor; the
    // other way round, rows could remain in stdout untested.
    out.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    // Saved at once, before another call can change errno. It was cleared before the flush so that
    // an older error is not reported as the cause.
    const int error = errno;
    // A flush can succeed although an earlier write failed; ferror() and the stream's status still
    // remember that.
    if (flushed && !std::ferror(stdout) && out.status() == QTextStream::Ok)
        return QString();
    // The device's own message is preferred when it has one. Otherwise errno is used, or a general
    // input/output error when errno says nothing.
    const auto *file = qobject_cast<const QFileDevice *>(out.device());
    if (file && file->error() != QFileDevice::NoError)
        return file->errorString();
    return QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO));
}

} // namespace

// Runs the command line and reports. The output is flushed and tested whatever the status, but a
// problem there changes only a status of 0; a failure already found keeps its own.
int RunOrvHolidays(const QStringList &arguments)
{
    Run run;
    int status = run(arguments);
    // A script must not take lost rows for a listing.
    if (const QString problem = outputProblem(run.m_out); !problem.isEmpty() && status == 0) {
        run.m_errors << QStringLiteral("the standard output cannot be written: %1").arg(problem) << '\n';
        // For is-day-off 1 would say "a working day".
        status = run.m_command == QLatin1String("is-day-off") ? WorkdayCommands::DayOffUnknown : Failed;
    }
    // The errors are printed after the output was flushed, so they follow it where both go to one
    // terminal. Each message ends in a line break, and skipping empty parts avoids a last line
    // with only the program's name.
    run.m_errors.flush();
    // One line each, as "orvholidays: why".
    for (const QString &line : run.m_errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(stderr, "%s: %s\n", qPrintable(Name), line.toLocal8Bit().constData());
    return status;
}
