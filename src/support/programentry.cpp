#include "support/programentry.h"

#include "dialogs/message3dstate.h"
#include "platform/screen/displayaccess.h"
#include "support/commandline.h"
#include "settings/filelocations.h"
#include "support/translators.h"
#include "settings/buildsettings.h"

#include <QApplication>
#include <QCommandLineParser>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A program started with standard input, output or error closed would hand
// those numbers to the next file it opens (the X connection, the database),
// and a date printed later would land there.
void OpenMissingStandardFiles()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0)
            ::close(opened);
    }
}

// Qt prints the help and the version and ends the program itself: output that
// did not reach standard output (a full disk) makes that end a failure.
QByteArray &programName()
{
    static QByteArray name;
    return name;
}

void failIfOutputLost()
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return;
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "%s: the standard output cannot be written: %s\n", programName().constData(),
                 std::strerror(error));
    std::_Exit(1);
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

// The toolkit's own options taken out, so that the program's are checked in
// full before the application object opens the display.
ToolkitSplit splitCommandLine(const QStringList &arguments, const ProgramIdentity &identity, const ProgramParts &parts)
{
    QCommandLineParser probe;
    parts.addOptions(probe, identity);
    probe.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    (void)probe.parse(arguments);
    return SplitToolkitOptions(arguments, probe.unknownOptionNames());
}

} // namespace

int RunProgram(int argc, char *argv[], const ProgramIdentity &identity, const ProgramParts &parts)
{
    OpenMissingStandardFiles();
    nameApplication(identity);
    const ToolkitSplit split = splitCommandLine(argumentList(argc, argv), identity, parts);

    QCommandLineParser parser;
    parts.addOptions(parser, identity);
    const CommandLineOutcome outcome = ReadCommandLine(parser, split.arguments, identity);
    if (outcome.exitCode && outcome.error.isEmpty()) {
        // Help and the version in a terminal without a display.
        QCoreApplication core(argc, argv);
        nameApplication(identity);
        programName() = identity.name.toLocal8Bit();
        std::atexit(failIfOutputLost);
        parser.process(split.arguments);
        return *outcome.exitCode;
    }
    if (outcome.exitCode) {
        std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
        return *outcome.exitCode;
    }
    const QString error = parts.checkArguments ? parts.checkArguments(split.arguments) : QString();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(identity.name), qPrintable(error));
        return UsageErrorExitCode;
    }
    const QString platform = split.toolkit.contains(QStringLiteral("platform"))
        ? split.toolkit.value(QStringLiteral("platform"))
        : qEnvironmentVariable("QT_QPA_PLATFORM");
    const auto access = DisplayAccess::check(platform, split.toolkit.value(QStringLiteral("display")));
    if (access.outcome == DisplayAccess::Access::NoPlugin) {
        std::fprintf(stderr, "%s: the Qt platform plugin \"%s\" is not installed\n", qPrintable(identity.name),
                     qPrintable(access.plugin));
        return UsageErrorExitCode;
    }
    if (access.outcome != DisplayAccess::Access::Open) {
        std::fprintf(stderr, "%s: cannot open the display\n", qPrintable(identity.name));
        return UsageErrorExitCode;
    }

    // The connections the program makes to X by itself (the frame's extents)
    // go to the display Qt was told of, as do the programs it starts.
    const QString display = split.toolkit.value(QStringLiteral("display"));
    if (access.plugin == QLatin1String("xcb") && !display.isEmpty())
        qputenv("DISPLAY", display.toLocal8Bit());

    if (parts.beforeApplication)
        parts.beforeApplication();
    QApplication app(argc, argv);
    nameApplication(identity);
    // Before any window or message: the database path's message may come first.
    InstallTranslators(
        LocateProgramFiles(QCoreApplication::applicationDirPath() + QLatin1Char('/')).translationDirectory);
    QGuiApplication::setDesktopFileName(identity.desktopFileName);
    SetApplicationTitle(identity.title);
    return parts.run(parser, split.arguments);
}
