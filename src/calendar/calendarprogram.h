#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The calendar program's part of its start, handed to RunProgram by main().

// Usage errors of the pick options (the date that is no date, a picker option
// without --pick), found before any display is opened.
[[nodiscard]] QString CheckCalendarArguments(const QStringList &arguments);

// The calendar window through Main, or with --pick the date picker; returns
// the exit status. arguments: the command line without the toolkit's options.
int RunCalendar(const QCommandLineParser &parser, const QStringList &arguments);
