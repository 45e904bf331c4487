#include "support/commandline.h"

#include <QCommandLineParser>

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
    // The date picker for scripts; its rules are in calendar/pickoptions.h.
    parser.addOption({QStringLiteral("pick"),
                      QStringLiteral("Show a calendar of its own as a date picker: print the date accepted "
                                     "and exit 0, or exit 1 when cancelled.")});
    parser.addOption({QStringLiteral("date"), QStringLiteral("The day the picker starts on (default: today)."),
                      QStringLiteral("date")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("How the picked date is printed, in strftime's notation (default: %Y-%m-%d)."),
                      QStringLiteral("format")});
    parser.addOption({QStringLiteral("title"), QStringLiteral("The picker window's caption."), QStringLiteral("text")});
}

CommandLineOutcome ReadCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                   const ProgramIdentity &identity)
{
    CommandLineOutcome outcome;
    const QString tryHelp = QStringLiteral("Try '%1 --help' for more information.\n").arg(identity.name);
    if (!parser.parse(arguments)) {
        outcome.exitCode = UsageErrorExitCode;
        outcome.error = identity.name + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') + tryHelp;
        return outcome;
    }
    for (const char *answered : {"help", "help-all", "version"}) {
        if (parser.isSet(QLatin1String(answered))) {
            outcome.exitCode = 0;
            return outcome;
        }
    }
    if (!parser.positionalArguments().isEmpty()) {
        outcome.exitCode = UsageErrorExitCode;
        outcome.error = identity.name + QStringLiteral(": unexpected argument '")
            + parser.positionalArguments().constFirst() + QStringLiteral("'\n") + tryHelp;
    }
    return outcome;
}
