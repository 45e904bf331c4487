#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The user settings file, orvuser.ini, read without a window: every call reads
// the file afresh; nothing is cached. The program's writes, which ask the user
// when they fail, are in support/inisettings.h.

inline const QString SettingsFileName = QStringLiteral("orvuser.ini");

// Longest value read back; longer values are cut to this many characters.
constexpr int MaxIniValueLength = 4095;

[[nodiscard]] QString SettingsPathFor(const QString &settingsDirectory, bool developerMode,
                                      const QString &developerDir);

// True when the key holds at least one character; value gets it without
// surrounding blanks (so a value of blanks only gives true and empty text).
// A missing file, section or key, or an empty value, gives false and empty text.
bool ReadIniEntry(const QString &section, const QString &key, QString &value, const QString &file);

// The file read once, for a routine that reads many keys at a time: each key
// then reads as ReadIniEntry would have read it from the file as it was.
struct SettingsText
{
    std::optional<QByteArray> bytes;
};
[[nodiscard]] SettingsText ReadSettingsText(const QString &file);
bool ReadIniEntry(const QString &section, const QString &key, QString &value, const SettingsText &text);

[[nodiscard]] bool IsTrueText(const QString &text);

// "True" only for -1, the flag value of True; 1 or any other number gives "False".
[[nodiscard]] QString BoolToText(int flag);
[[nodiscard]] QString BoolToText(bool flag);
