/*
 * Builds the settings file's path, reads single entries from it and converts flags to and from
 * their stored text. Both ReadIniEntry forms end in the one that takes text already read, so they
 * treat values alike.
 */
#include "settings/settingsfile.h"

#include "platform/profile/profilefile.h"

QString SettingsPathFor(const QString &settingsDirectory, bool developerMode, const QString &developerDir)
{
    return (developerMode ? developerDir : settingsDirectory) + SettingsFileName;
}

bool ReadIniEntry(const QString &section, const QString &key, QString &value, const QString &file)
{
    return ReadIniEntry(section, key, value, ReadSettingsText(file));
}

SettingsText ReadSettingsText(const QString &file)
{
    return {ProfileFile::contents(file)};
}

bool ReadIniEntry(const QString &section, const QString &key, QString &value, const SettingsText &text)
{
    const auto stored = ProfileFile::readIn(text.bytes, section, key);
    if (!stored || stored->isEmpty()) {
        value.clear();
        return false;
    }
    // The cut comes before the trim, so leading blanks count towards the limit.
    value = stored->left(MaxIniValueLength).trimmed();
    return true;
}

bool IsTrueText(const QString &text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString BoolToText(int flag)
{
    return flag == -1 ? QStringLiteral("True") : QStringLiteral("False");
}

QString BoolToText(bool flag)
{
    // Passes -1 for true, because 1 would be written as "False".
    return BoolToText(flag ? -1 : 0);
}
