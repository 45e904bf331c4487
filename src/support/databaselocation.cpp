#include "support/databaselocation.h"

#include "dialogs/message3dstate.h"
#include "platform/logging/logcategories.h"
#include "support/buildsettings.h"
#include "support/inisettings.h"
#include "support/messageask.h"
#include "support/programend.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <QProcessEnvironment>

namespace {

const QString ApplicationMarker = QStringLiteral("&application");
constexpr int StopStyle = MessageStyle::MB_ICONSTOP | MessageStyle::MB_OK;

} // namespace

void GetDatabasePath()
{
    const QString settings = SettingsFilePath();
    // A shared database server, when one is named, holds the holidays in place of the file.
    QString server;
    if (ReadIniEntry(QStringLiteral("Files"), QStringLiteral("Database Server"), server, settings))
        Globals.DatabaseServer = server.trimmed();
    QString path;
    if (!ReadIniEntry(QStringLiteral("Files"), QStringLiteral("Database Path"), path, settings)) {
        qCDebug(lcDatabase) << "database directory" << Globals.DatabasePath << "(no Database Path)";
        return;
    }
    // Hand-edited files spell the marker in any letter case.
    if (path.startsWith(ApplicationMarker, Qt::CaseInsensitive)) {
        Globals.DatabasePath = Globals.AppPath;
    } else if (!path.isEmpty()) {
        Globals.DatabasePath = AddBackslash(path);
    } else {
        MessageAsk::Tell(QStringLiteral("No Path for Database, will end."), StopStyle,
                         QStringLiteral("Fix: ") + settings);
        EndProgram();
    }
    qCDebug(lcDatabase) << "database directory" << Globals.DatabasePath;
}

bool IsDeveloperName(const QString &author, const QString &developerName)
{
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
