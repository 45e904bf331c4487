#pragma once

#include <QHash>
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

// A command line with the toolkit's own options taken out, and those options.
struct ToolkitSplit
{
    QStringList arguments;
    // Name without dashes -> value ("" for a switch), as in -platform offscreen, --style=fusion.
    QHash<QString, QString> toolkit;
};

// Takes out the options Qt's application object and its X11 plugin read for
// themselves (-platform NAME, -style NAME, -display NAME, -reverse...), so that
// what is left can be checked before any display is opened. unknownNames: the
// options our parser does not know (read with single-dash words as long
// options); an option of ours with a toolkit name (--title) stays ours.
[[nodiscard]] ToolkitSplit SplitToolkitOptions(const QStringList &arguments, const QStringList &unknownNames);

// arguments start with the program's own path, as QCoreApplication::arguments does.
[[nodiscard]] CommandLineOutcome ReadCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                                 const ProgramIdentity &identity);
