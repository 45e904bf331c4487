#pragma once

#include <QString>

// Where a program of ours keeps its settings and finds its help file and database.
// A copy run from a folder of its own keeps everything beside itself; an installed
// copy uses the user's own directories and never writes into the program folder.

// Appends the path separator unless the path already ends in one; the caller's
// variable is updated too. An empty path becomes the separator alone.
QString AddBackslash(QString &path);

enum class FilePlacement { BesideProgram, UserDirectories };

// The facts the placement depends on, read from the program folder.
struct ProgramFolder
{
    bool settingsBeside = false; // orvuser.ini lies beside the program
    bool writable = false; // this user may create files in the program folder
    bool installedTree = false; // the folder is the bin folder of an install (share/orvan beside it)
};

// orvuser.ini beside the program always wins; otherwise an installed tree or a
// folder this user cannot write means the user's directories.
[[nodiscard]] FilePlacement PlacementFor(const ProgramFolder &folder);

struct FileLocations
{
    FilePlacement placement = FilePlacement::BesideProgram;
    QString settingsDirectory; // of orvuser.ini outside developer mode; ends in '/'
    QString helpFile;
    QString translationDirectory; // of the programs' catalogues, beside the help file; ends in '/'
    QString databaseDirectory; // when "Database Path" is missing; empty: the current directory
    QString calendarProgram; // the OrvClndr a client starts
};

[[nodiscard]] ProgramFolder InspectProgramFolder(const QString &appPath);

// The one place that decides. appPath is the program folder ending in '/'.
// The user's directories follow $XDG_CONFIG_HOME and $XDG_DATA_HOME.
[[nodiscard]] FileLocations LocateProgramFiles(const QString &appPath);
[[nodiscard]] FileLocations LocationsFor(const QString &appPath, const ProgramFolder &folder);

// Creates the user's settings and data folders an installed copy needs; a
// failure shows later, where the file is written or the database opened.
void CreateUserDirectories(const FileLocations &locations);
