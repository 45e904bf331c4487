/*
 * Reads from the settings file where the holiday database is, as a directory or a server string,
 * and compares the AUTHOR variable with the build's developer name. Each call reads its source
 * afresh and keeps no state.
 */
#include "settings/databaselocation.h"

#include "settings/buildsettings.h"
#include "settings/filelocations.h"
#include "settings/settingsfile.h"

#include <QProcessEnvironment>

namespace {

const QString ApplicationMarker = QStringLiteral("&application");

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
    // Reached only by a value made of blanks: ReadIniEntry reports a wholly empty one as missing,
    // which has already given the fallback.
    if (path.isEmpty())
        return std::nullopt;
    return AddBackslash(path);
}

QString DatabaseServerFrom(const QString &settingsFile)
{
    QString server;
    // The result can be ignored because a failed read clears the text.
    ReadIniEntry(QStringLiteral("Files"), QStringLiteral("Database Server"), server, settingsFile);
    return server.trimmed();
}

bool IsDeveloperName(const QString &author, const QString &developerName)
{
    // An unset AUTHOR reads as empty text and would otherwise equal an empty developer name.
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
    // A named variable, since AddBackslash changes its argument in place.
    QString dir = QString::fromUtf8(ORV_DEVELOPER_DIR);
    return AddBackslash(dir);
}
