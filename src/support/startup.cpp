#include "support/startup.h"

#include "dialogs/message3dstate.h"
#include "platform/link/linksource.h"
#include "platform/link/singleinstance.h"
#include "platform/logging/logcategories.h"
#include "settings/databaselocation.h"
#include "settings/filelocations.h"
#include "state/programstate.h"
#include "support/inisettings.h"
#include "support/messageask.h"
#include "support/programend.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Decided once by SetProgramPaths, for the steps after it.
FileLocations programFiles;

constexpr int StopStyle = MessageStyle::MB_ICONSTOP | MessageStyle::MB_OK;

} // namespace

void SetProgramPaths()
{
    Globals.NewLine = QStringLiteral("\r\n");
    QString appPath = QCoreApplication::applicationDirPath();
    Globals.AppPath = AddBackslash(appPath);
    programFiles = LocateProgramFiles(Globals.AppPath);
    Globals.SettingsDirectory = programFiles.settingsDirectory;
    Globals.HelpFile = programFiles.helpFile;
}

void ReadProgramSettings()
{
    // An installed copy without "Database Path" keeps its database in the
    // user's data folder, not in whatever the current directory is.
    CreateUserDirectories(programFiles);
    Globals.DatabasePath = programFiles.databaseDirectory;
    // The database location is read before developer mode is known, so it
    // always comes from the settings file of the placement, never the developer's.
    GetDatabasePath();
    Globals.DeveloperMode = IsDeveloper();
    Globals.HolidaysChanged = true;
    Globals.CalendarShown = true;
}

void GetDatabasePath()
{
    const QString settings = SettingsFilePath();
    // A shared database server, when one is named, holds the holidays in place of the file.
    Globals.DatabaseServer = DatabaseServerFrom(settings);
    bool named = false;
    const std::optional<QString> directory = DatabaseDirectoryFrom(settings, Globals.AppPath, Globals.DatabasePath,
                                                                   &named);
    if (!named) {
        qCDebug(lcDatabase) << "database directory" << Globals.DatabasePath << "(no Database Path)";
        return;
    }
    if (!directory) {
        MessageAsk::Tell(QCoreApplication::translate("Startup", "No Path for Database, will end."), StopStyle,
                         QCoreApplication::translate("Startup", "Fix: %1").arg(settings));
        EndProgram();
        return;
    }
    Globals.DatabasePath = *directory;
    qCDebug(lcDatabase) << "database directory" << Globals.DatabasePath;
}

bool Main(const std::function<void()> &showCalendar)
{
    SetProgramPaths();

    switch (SingleInstance::claim()) {
    case SingleInstance::Claim::AlreadyRunning:
        if (SingleInstance::activateRunningCopy()) {
            // The running copy has been asked; the request leaves before this copy ends.
            FlushSessionBus();
            return false;
        }
        // No activation: the running copy is ending (it waits 350 ms after Esc
        // before it saves and lets go of the name) or still starting. Waiting
        // a little for the name gives the user a calendar in the first case;
        // in the second this copy still ends quietly.
        if (SingleInstance::claimWithin(2000) != SingleInstance::Claim::Claimed)
            return false;
        break;
    case SingleInstance::Claim::NoBus:
        // Told to the user, not logged: the one line shows whatever the logging rules say.
        std::fputs("OrvClndr: no session bus; the date link and the single-instance check are not available\n", stderr);
        break;
    case SingleInstance::Claim::Claimed:
        break;
    }

    ReadProgramSettings();
    showCalendar();
    return true;
}
