#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;
struct ProgramIdentity;

// What main() hands over: who the program is, its options, and its life.
struct ProgramParts
{
    void (*addOptions)(QCommandLineParser &parser, const ProgramIdentity &identity) = nullptr;
    // Usage errors found in the raw arguments before any display is opened
    // (empty: none); they end the program with exit status 2.
    QString (*checkArguments)(const QStringList &arguments) = nullptr;
    // Shows the windows and returns the exit status, usually the event loop's.
    // arguments: the command line without the toolkit's own options (an
    // option of ours with a toolkit name, --title, stays), as the parser read it.
    std::function<int(const QCommandLineParser &parser, const QStringList &arguments)> run;
    // Work that may begin beside the application object's construction, once the
    // program is known to start (not for --help, --version, a usage error or no display).
    void (*beforeApplication)() = nullptr;
};

// Runs a program of ours from main(). Standard input, output and error that
// are not open are opened on /dev/null first. --help and --version are
// answered, and every option is checked, before any display is opened: a wrong
// option or argument, or a display that cannot be opened, ends with exit
// status 2 and one line on standard error. The application gets the names the
// desktop matches (window class, desktop entry). Then parts.run takes over.
int RunProgram(int argc, char *argv[], const ProgramIdentity &identity, const ProgramParts &parts);
