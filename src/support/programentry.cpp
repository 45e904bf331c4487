#include "support/programentry.h"

#include "dialogs/message3dstate.h"
#include "support/commandline.h"
#include "support/buildsettings.h"
#include "support/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

#include <cstdio>
#include <memory>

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

int RunProgram(int argc, char *argv[], const ProgramIdentity &identity,
               void (*addOptions)(QCommandLineParser &, const ProgramIdentity &),
               const std::function<int(const QCommandLineParser &)> &run)
{
    nameApplication(identity);
    {
        // Help in a terminal without a display. A command line that does not
        // read yet may hold the toolkit's own options (-platform, -style), which
        // the application object takes out; it is read again below.
        QCommandLineParser early;
        addOptions(early, identity);
        const CommandLineOutcome outcome = ReadCommandLine(early, argumentList(argc, argv), identity);
        if (outcome.exitCode && outcome.error.isEmpty()) {
            QCoreApplication core(argc, argv);
            nameApplication(identity);
            return finish(early, outcome);
        }
    }

    QApplication app(argc, argv);
    nameApplication(identity);
    QGuiApplication::setDesktopFileName(identity.desktopFileName);
    SetApplicationTitle(identity.title);

    QCommandLineParser parser;
    addOptions(parser, identity);
    const CommandLineOutcome outcome = ReadCommandLine(parser, QCoreApplication::arguments(), identity);
    if (outcome.exitCode)
        return finish(parser, outcome);
    return run(parser);
}

int RunCalendarProgram(int argc, char *argv[], const std::function<QWidget *()> &createCalendar)
{
    return RunProgram(argc, argv, CalendarIdentity(), AddCalendarOptions, [&](const QCommandLineParser &) {
        std::unique_ptr<QWidget> calendar;
        if (!Main([&] {
                calendar.reset(createCalendar());
                calendar->show();
            }))
            return 0;
        return QApplication::exec();
    });
}
