/*
 * Works out which directories a program uses, from the folder it was started in.
 * InspectProgramFolder gathers the facts from the disk, PlacementFor turns them into a choice and
 * LocationsFor builds the paths, so the last two can be run on made-up facts without touching the
 * disk. Directories are joined to file names by plain concatenation, so appPath must end in a
 * separator and each directory built here does too.
 */
#include "settings/filelocations.h"

#include "settings/buildsettings.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QString HelpFileName = QStringLiteral("OrvClndr.Hlp");
const QString CalendarProgramName = QStringLiteral("OrvClndr");

QString userDirectory(QStandardPaths::StandardLocation location)
{
    // With the usual XDG defaults the configuration location is ~/.config, which gives
    // ~/.config/orvan/.
    return QStandardPaths::writableLocation(location) + QStringLiteral("/orvan/");
}

QString installedDataDirectory(const QString &appPath)
{
    // cleanPath drops a trailing separator, so one is put back for the callers that append a file
    // name.
    return QDir::cleanPath(appPath + QStringLiteral(ORV_BINDIR_TO_PKGDATADIR)) + QLatin1Char('/');
}

} // namespace

QString AddBackslash(QString &path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

FilePlacement PlacementFor(const ProgramFolder &folder)
{
    if (folder.settingsBeside)
        return FilePlacement::BesideProgram;
    // The tree test matters for root, who may write anywhere, even into /usr/bin.
    if (folder.installedTree || !folder.writable)
        return FilePlacement::UserDirectories;
    return FilePlacement::BesideProgram;
}

ProgramFolder InspectProgramFolder(const QString &appPath)
{
    ProgramFolder folder;
    folder.settingsBeside = QFileInfo::exists(appPath + SettingsFileName);
    // access() rather than the permission bits: it knows read-only mounts and ACLs.
    folder.writable = ::access(QFile::encodeName(appPath).constData(), W_OK) == 0;
    // Tests for the data directory itself, so a bin folder without it does not count as an
    // install.
    folder.installedTree = QFileInfo(installedDataDirectory(appPath)).isDir();
    return folder;
}

FileLocations LocationsFor(const QString &appPath, const ProgramFolder &folder)
{
    FileLocations where;
    where.placement = PlacementFor(folder);
    where.calendarProgram = appPath + CalendarProgramName;
    if (where.placement == FilePlacement::BesideProgram) {
        where.settingsDirectory = appPath;
        where.helpFile = appPath + HelpFileName;
        where.translationDirectory = appPath;
        // databaseDirectory stays empty on this path; only the user's directories fill it.
        return where;
    }
    where.settingsDirectory = userDirectory(QStandardPaths::GenericConfigLocation);
    where.databaseDirectory = userDirectory(QStandardPaths::GenericDataLocation);
    // A read-only copy outside an install (a shared folder) still has its help beside it.
    where.translationDirectory = folder.installedTree ? installedDataDirectory(appPath) : appPath;
    where.helpFile = where.translationDirectory + HelpFileName;
    return where;
}

FileLocations LocateProgramFiles(const QString &appPath)
{
    return LocationsFor(appPath, InspectProgramFolder(appPath));
}

void CreateUserDirectories(const FileLocations &locations)
{
    // Beside the program there is nothing to create: the settings directory is the program folder
    // itself and the database directory is empty.
    if (locations.placement != FilePlacement::UserDirectories)
        return;
    QDir().mkpath(locations.settingsDirectory);
    QDir().mkpath(locations.databaseDirectory);
}
