/*
 * Describes the programs' command lines and turns the arguments into leave to run or an exit code
 * with its error text. SplitToolkitOptions takes out the toolkit's options first, because
 * QCommandLineParser reports an option it was not given as an error; ReadCommandLine then parses
 * what is left. Nothing here prints or exits: the caller acts on the values returned. Options must
 * be added to the parser before it reads, since it knows only those it has by then.
 */
#include "support/commandline.h"

#include <QCommandLineParser>

namespace {

// Qt's own options, those of QGuiApplication, QApplication and the X11 plugin
// (qt6options(7)), and whether each takes a value.
struct ToolkitOption
{
    const char *name;
    // Decides whether the argument after the option belongs to it when no "=" is given.
    bool takesValue;
};
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", false},
    {"reverse", false},
    {"widgetcount", false},
    {"testability", false},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
};

// Matches whole names, letter case included, so the caller must first strip the dashes and any
// "=value". Null means the name is not a toolkit option.
const ToolkitOption *toolkitOption(const QString &name)
{
    for (const ToolkitOption &option : ToolkitOptions) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

} // namespace

ProgramIdentity CalendarIdentity()
{
    return {QStringLiteral("OrvClndr"), QStringLiteral("Orvan Calendar"), QStringLiteral("org.orvan.OrvClndr"),
            QStringLiteral("A desktop calendar and date picker that other programs link to over the session bus.")};
}

ProgramIdentity TestClientIdentity()
{
    return {QStringLiteral("OrvClTst"), QStringLiteral("OrvClTst"), QStringLiteral("org.orvan.OrvClTst"),
            QStringLiteral("A test client of the Orvan Calendar date link.")};
}

void AddStandardOptions(QCommandLineParser &parser, const ProgramIdentity &identity)
{
    parser.setApplicationDescription(identity.summary);
    parser.addHelpOption();
    parser.addVersionOption();
}

void AddCalendarOptions(QCommandLineParser &parser, const ProgramIdentity &identity)
{
    AddStandardOptions(parser, identity);
    // Replaces the plain summary that AddStandardOptions has just set, so it must come after that
    // call or the exit statuses would be missing from --help.
    parser.setApplicationDescription(
        identity.summary
        + QStringLiteral("\n\nExit status: 0 the calendar ended, or a date was picked and printed; 1 the picker "
                         "was cancelled; 2 a wrong option or date, or no display to open; 3 the picked date "
                         "could not be written out; 5 the picker's --timeout ran out."));
    // The date picker for scripts; its rules are in calendar/pickmode/pickoptions.h.
    parser.addOption({QStringLiteral("pick"),
                      QStringLiteral("Show a calendar of its own as a date picker: print the date accepted "
                                     "and exit 0, or exit 1 when cancelled.")});
    // The last string names the option's value and makes the parser demand one; options without
    // it, such as pick and working-day, are switches.
    parser.addOption({QStringLiteral("date"), QStringLiteral("The day the picker starts on (default: today)."),
                      QStringLiteral("date")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("How the picked date is printed, in strftime's notation (default: %Y-%m-%d)."),
                      QStringLiteral("format")});
    // Also a toolkit name. Because the parser knows it, it should not be among the unknown names,
    // and SplitToolkitOptions leaves it in place.
    parser.addOption({QStringLiteral("title"), QStringLiteral("The picker window's caption."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("text"), QStringLiteral("A prompt shown above the picker's grid, wrapped."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("position"),
                      QStringLiteral("Where the picker's top-left corner goes, in pixels (default: centred on the "
                                     "screen of the mouse pointer)."),
                      QStringLiteral("x,y")});
    parser.addOption({QStringLiteral("timeout"), QStringLiteral("Close the picker after this many seconds and exit 5."),
                      QStringLiteral("seconds")});
    parser.addOption({QStringLiteral("working-day"),
                      QStringLiteral("Accept only working days: Enter on a day off beeps and says why.")});
    // zenity's names for the same, so that a script written for it runs here.
    parser.addOption(
        {QStringLiteral("day"), QStringLiteral("The day of the month the picker starts on."), QStringLiteral("day")});
    parser.addOption({QStringLiteral("month"), QStringLiteral("The month (1 to 12) the picker starts on."),
                      QStringLiteral("month")});
    parser.addOption(
        {QStringLiteral("year"), QStringLiteral("The year the picker starts on."), QStringLiteral("year")});
    parser.addOption({QStringLiteral("ok-label"), QStringLiteral("An OK button below the grid, with this caption."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("cancel-label"),
                      QStringLiteral("A Cancel button below the grid, with this caption."), QStringLiteral("text")});
}

ToolkitSplit SplitToolkitOptions(const QStringList &arguments, const QStringList &unknownNames)
{
    ToolkitSplit split;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // The program's path and words without a dash are kept as they are. After "--" the rest is
        // copied unread, so in "-- -style x" the "-style" stays an ordinary argument.
        if (i == 0 || arg == QLatin1String("--") || !arg.startsWith(QLatin1Char('-'))) {
            split.arguments << arg;
            if (arg == QLatin1String("--")) {
                split.arguments << arguments.mid(i + 1);
                break;
            }
            continue;
        }
        // One or two dashes are accepted alike: "--style=fusion" becomes "style=fusion", with the
        // equals sign at 5 and the name "style"; "-platform" has no equals sign, so the whole word
        // is the name.
        const QString word = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? word : word.left(equals);
        const ToolkitOption *option = toolkitOption(name);
        // Both tests are needed. A name missing from the table may be a typing error, which the
        // parser must still see and refuse; a name our parser knows is ours even when the toolkit
        // has it too.
        if (!option || !unknownNames.contains(name)) {
            split.arguments << arg;
            continue;
        }
        // For "-platform offscreen" the next argument becomes the value and the index moves past
        // it; left behind, "offscreen" would be refused as an unexpected argument. The next
        // argument is taken even if it begins with a dash, and when there is none the value stays
        // empty.
        QString value;
        if (equals >= 0)
            value = word.mid(equals + 1);
        else if (option->takesValue && i + 1 < arguments.size())
            value = arguments.at(++i);
        // A repeated option keeps its last value, since insert replaces the earlier one.
        split.toolkit.insert(name, value);
    }
    return split;
}

CommandLineOutcome ReadCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                   const ProgramIdentity &identity)
{
    CommandLineOutcome outcome;
    const QString tryHelp = QStringLiteral("Try '%1 --help' for more information.\n").arg(identity.name);
    // parse rather than process, which would print the error and end the program itself.
    if (!parser.parse(arguments)) {
        outcome.exitCode = UsageErrorExitCode;
        outcome.error = identity.name + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') + tryHelp;
        return outcome;
    }
    // Checked after the parse but before the stray arguments: "--help extra" gives 0, while
    // "--help" beside an unknown option has already given 2. The parser must have its help and
    // version options, since isSet warns about a name it does not know.
    for (const char *answered : {"help", "help-all", "version"}) {
        if (parser.isSet(QLatin1String(answered))) {
            outcome.exitCode = 0;
            return outcome;
        }
    }
    // Neither program takes plain arguments, and only the first is named in the error. Without one
    // the exit code stays unset, which tells the caller to go on.
    if (!parser.positionalArguments().isEmpty()) {
        outcome.exitCode = UsageErrorExitCode;
        outcome.error = identity.name + QStringLiteral(": unexpected argument '")
            + parser.positionalArguments().constFirst() + QStringLiteral("'\n") + tryHelp;
    }
    return outcome;
}
