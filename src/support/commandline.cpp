#include "support/commandline.h"

#include <QCommandLineParser>

ProgramIdentity CalendarIdentity()
{
    return {QStringLiteral("OrvClndr"), QStringLiteral("Orvan Calendar"), QStringLiteral("org.orvan.OrvClndr"),
            QStringLiteral("A desktop calendar and date picker that other programs link to over the session bus.")};
}

ProgramIdentity TestClientIdentity()
{
    return {QStringLiteral("OrvClTst"), QStringLiteral("Test Calendar"), QStringLiteral("org.orvan.OrvClTst"),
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
