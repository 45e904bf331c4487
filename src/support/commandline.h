#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

// Who a program of ours is: on its command line, as its window class and in its desktop entry.
struct ProgramIdentity
{
    QString name; // the program file, the window class and the --version line
    QString title; // the program as a whole, shown by boxes without a title of their own
    QString desktopFileName; // the desktop entry and icon name, without ".desktop"
    QString summary; // the first line of --help
};

[[nodiscard]] ProgramIdentity CalendarIdentity();
[[nodiscard]] ProgramIdentity TestClientIdentity();

// Options both programs know: --help and --version.
void AddStandardOptions(QCommandLineParser &parser, const ProgramIdentity &identity);

// The calendar's options; later options are added here.
void AddCalendarOptions(QCommandLineParser &parser, const ProgramIdentity &identity);

// What reading a command line comes to: go on with the program (no exit code),
// answer --help or --version (exit code 0; QCommandLineParser::process prints
// them in the usual form), or refuse it (exit code 2 and the error text).
struct CommandLineOutcome
{
    std::optional<int> exitCode;
    QString error; // for standard error
};

inline constexpr int UsageErrorExitCode = 2;

// arguments start with the program's own path, as QCoreApplication::arguments does.
[[nodiscard]] CommandLineOutcome ReadCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                                 const ProgramIdentity &identity);
