#pragma once

#include <QString>

// The program's settings routines over the settings file: its place taken from
// the program-wide state, and writes that ask the user when they fail. Reading
// the file needs no window and lives in the settings library, which every
// user of these routines reads too.
#include "settings/settingsfile.h"

// The settings file: in SettingsDirectory (beside the program, or the user's
// own folder for an installed copy), or in the developer's directory in
// developer mode. Built from the globals at each use.
[[nodiscard]] QString SettingsFilePath();

// Writes one key. When that fails the user chooses (the box names the key and
// says why): Abort ends the program at once, Retry tries again, Ignore goes on
// without the key. A box that cannot be shown counts as Ignore; the log says so.
void WriteIniEntry(const QString &section, const QString &key, const QString &value, const QString &file);

// What the Abort / Retry / Ignore box says about a failed write.
[[nodiscard]] QString WriteFailureText(const QString &section, const QString &key, const QString &value);
[[nodiscard]] QString WriteFailureTitle(const QString &file);
