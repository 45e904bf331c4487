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
    // arguments are the command line as given: the application object takes
    // out what looks like the toolkit's options (--title, --name), the
    // parser sees the rest.
    std::function<int(const QCommandLineParser &parser, const QStringList &arguments)> run;
};

// Runs a program of ours from main(). --help and --version are answered before
// any display is opened; a wrong option or argument ends with exit status 2;
// the application gets the names the desktop matches (window class, desktop
// entry). Then parts.run takes over.
int RunProgram(int argc, char *argv[], const ProgramIdentity &identity, const ProgramParts &parts);
