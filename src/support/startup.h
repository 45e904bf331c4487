#pragma once

#include <functional>

// The program's start: the shared globals, the one-copy rule, then the calendar.
// Returns false when this copy must end at once (another copy answered, or a
// configuration that makes running impossible).
bool Main(const std::function<void()> &showCalendar);

// The steps of Main that a calendar needs whether or not it is the one copy:
// the program's paths, then the database location and developer mode.
void SetProgramPaths();
void ReadProgramSettings();

// Reads "Database Path" of section "Files": a directory, or "&application"
// for the program's own. Missing: DatabasePath stays as it is. Blank: says
// so and ends the program. Also reads "Database Server" of the same section
// (a PostgreSQL connection string) into Globals.DatabaseServer.
void GetDatabasePath();
