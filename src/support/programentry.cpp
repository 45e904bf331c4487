#include "support/programentry.h"

#include "dialogs/message3dstate.h"
#include "support/commandline.h"
#include "support/filelocations.h"
#include "support/translators.h"
#include "support/buildsettings.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// Prints help or the version and ends the process (through QCommandLineParser::process),
// or prints the error and gives the exit code.
int finish(QCommandLineParser &parser, const CommandLineOutcome &outcome)
{
    if (outcome.error.isEmpty())
        parser.process(*QCoreApplication::instance());
    std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
    return *outcome.exitCode;
}

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void nameApplication(const ProgramIdentity &identity)
{
    QCoreApplication::setApplicationName(identity.name);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));
}

} // namespace

int RunProgram(int argc, char *argv[], const ProgramIdentity &identity, const ProgramParts &parts)
{
    nameApplication(identity);
    const QStringList arguments = argumentList(argc, argv);
    {
        // Help in a terminal without a display. A command line that does not
        // read yet may hold the toolkit's own options (-platform, -style), which
        // the application object takes out; it is read again below.
        QCommandLineParser early;
        parts.addOptions(early, identity);
        const CommandLineOutcome outcome = ReadCommandLine(early, arguments, identity);
        if (outcome.exitCode && outcome.error.isEmpty()) {
            QCoreApplication core(argc, argv);
            nameApplication(identity);
            return finish(early, outcome);
        }
        const QString error = parts.checkArguments ? parts.checkArguments(arguments) : QString();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(identity.name), qPrintable(error));
            return UsageErrorExitCode;
        }
    }

    QApplication app(argc, argv);
    nameApplication(identity);
    // Before any window or message: the database path's message may come first.
    InstallTranslators(
        LocateProgramFiles(QCoreApplication::applicationDirPath() + QLatin1Char('/')).translationDirectory);
    QGuiApplication::setDesktopFileName(identity.desktopFileName);
    SetApplicationTitle(identity.title);

    QCommandLineParser parser;
    parts.addOptions(parser, identity);
    const CommandLineOutcome outcome = ReadCommandLine(parser, QCoreApplication::arguments(), identity);
    if (outcome.exitCode)
        return finish(parser, outcome);
    return parts.run(parser, arguments);
}
