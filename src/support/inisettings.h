#pragma once

#include <QString>

// Access to the user settings file, orvuser.ini. Every call reads or writes
// the file afresh; nothing is cached.

inline const QString SettingsFileName = QStringLiteral("orvuser.ini");

// Longest value read back; longer values are cut to this many characters.
constexpr int MaxIniValueLength = 4095;

// The settings file: in SettingsDirectory (beside the program, or the user's
// own folder for an installed copy), or in the developer's directory in
// developer mode. Built from the globals at each use.
[[nodiscard]] QString SettingsFilePath();
[[nodiscard]] QString SettingsPathFor(const QString &settingsDirectory, bool developerMode,
                                      const QString &developerDir);

// True when the key holds at least one character; value gets it without
// surrounding blanks (so a value of blanks only gives true and empty text).
// A missing file, section or key, or an empty value, gives false and empty text.
bool ReadIniEntry(const QString &section, const QString &key, QString &value, const QString &file);

// Writes one key. When that fails the user chooses (the box names the key and
// says why): Abort ends the program at once, Retry tries again, Ignore goes on
// without the key. A box that cannot be shown counts as Ignore; the log says so.
void WriteIniEntry(const QString &section, const QString &key, const QString &value, const QString &file);

// What the Abort / Retry / Ignore box says about a failed write.
[[nodiscard]] QString WriteFailureText(const QString &section, const QString &key, const QString &value);
[[nodiscard]] QString WriteFailureTitle(const QString &file);

[[nodiscard]] bool IsTrueText(const QString &text);

// "True" only for -1, the flag value of True; 1 or any other number gives "False".
[[nodiscard]] QString BoolToText(int flag);
[[nodiscard]] QString BoolToText(bool flag);
