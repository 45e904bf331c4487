/*
 * Finds out from section "Files" of the settings file where the holidays are kept, and tells
 * whether the developer is running the program. GetDatabasePath stores the server string and the
 * directory in Globals, using the two reading functions that take the file as an argument.
 * Globals.AppPath and a default Globals.DatabasePath must be set before it runs, because they
 * serve as the marker's meaning and the fallback.
 */
#include "support/databaselocation.h"

#include "dialogs/message3dstate.h"
#include "platform/logging/logcategories.h"
#include "support/buildsettings.h"
#include "support/inisettings.h"
#include "support/messageask.h"
#include "support/programend.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {

// Compared as a prefix only: whatever follows the marker in the entry is dropped.
const QString ApplicationMarker = QStringLiteral("&application");
constexpr int StopStyle = MessageStyle::MB_ICONSTOP | MessageStyle::MB_OK;

} // namespace

std::optional<QString> DatabaseDirectoryFrom(const QString &settingsFile, const QString &appPath,
                                             const QString &fallback, bool *fromFile)
{
    QString path;
    const bool named = ReadIniEntry(QStringLiteral("Files"), QStringLiteral("Database Path"), path, settingsFile);
    if (fromFile)
        *fromFile = named;
    if (!named)
        return fallback;
    // Hand-edited files spell the marker in any letter case.
    if (path.startsWith(ApplicationMarker, Qt::CaseInsensitive))
        return appPath;
    if (path.isEmpty())
        return std::nullopt;
    return AddBackslash(path);
}

QString DatabaseServerFrom(const QString &settingsFile)
{
    QString server;
    ReadIniEntry(QStringLiteral("Files"), QStringLiteral("Database Server"), server, settingsFile);
    // Trimming makes a value of nothing but blanks count as no server.
    return server.trimmed();
}

void GetDatabasePath()
{
    const QString settings = SettingsFilePath();
    // A shared database server, when one is named, holds the holidays in place of the file.
    Globals.DatabaseServer = DatabaseServerFrom(settings);
    bool named = false;
    const std::optional<QString> directory = DatabaseDirectoryFrom(settings, Globals.AppPath, Globals.DatabasePath,
                                                                   &named);
    // A missing key leaves Globals.DatabasePath untouched and is no error.
    if (!named) {
        qCDebug(lcDatabase) << "database directory" << Globals.DatabasePath << "(no Database Path)";
        return;
    }
    // Only a key that is present but blank gets here.
    if (!directory) {
        MessageAsk::Tell(QCoreApplication::translate("Startup", "No Path for Database, will end."), StopStyle,
                         QCoreApplication::translate("Startup", "Fix: %1").arg(settings));
        // The return keeps the empty directory from being dereferenced below, should EndProgram
        // come back.
        EndProgram();
        return;
    }
    Globals.DatabasePath = *directory;
    qCDebug(lcDatabase) << "database directory" << Globals.DatabasePath;
}

bool IsDeveloperName(const QString &author, const QString &developerName)
{
    // Without this test an unset AUTHOR, which reads as an empty string, would equal an empty
    // developer name. Only the author's side is trimmed below.
    if (developerName.isEmpty())
        return false;
    return author.trimmed().compare(developerName, Qt::CaseInsensitive) == 0;
}

bool IsDeveloper()
{
    return IsDeveloperName(QProcessEnvironment::systemEnvironment().value(QStringLiteral("AUTHOR")), DeveloperName());
}

QString DeveloperName()
{
    return QString::fromUtf8(ORV_DEVELOPER_NAME);
}

QString DeveloperDirectory()
{
    QString dir = QString::fromUtf8(ORV_DEVELOPER_DIR);
    return AddBackslash(dir);
}
