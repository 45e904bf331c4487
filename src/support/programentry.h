#pragma once

#include <functional>

class QCommandLineParser;
class QWidget;
struct ProgramIdentity;

// Runs a program of ours from main(). --help and --version are answered before
// any display is opened; a wrong option or argument ends with exit status 2;
// the application gets the names the desktop matches (window class, desktop
// entry). Then run shows the windows and returns the event loop's result.
int RunProgram(int argc, char *argv[], const ProgramIdentity &identity,
               void (*addOptions)(QCommandLineParser &, const ProgramIdentity &),
               const std::function<int(const QCommandLineParser &)> &run);

// The calendar program from start to end: its command line, Main, the event loop.
int RunCalendarProgram(int argc, char *argv[], const std::function<QWidget *()> &createCalendar);
