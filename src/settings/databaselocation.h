#pragma once

#include <QString>

#include <optional>

// Where the holiday database lives, and whether the developer runs the program.

// The directory "Database Path" of section "Files" in a settings file names,
// ending in the separator: "&application" is appPath, a missing key gives
// `fallback` (and `fromFile` false), a blank value nothing. No message: the
// callers say what it means.
[[nodiscard]] std::optional<QString> DatabaseDirectoryFrom(const QString &settingsFile, const QString &appPath,
                                                           const QString &fallback, bool *fromFile = nullptr);
// "Database Server" of section "Files": a PostgreSQL connection string, empty when none.
[[nodiscard]] QString DatabaseServerFrom(const QString &settingsFile);

// True when the environment variable AUTHOR, trimmed, is the developer name
// of this build, letter case ignored. An empty developer name matches nobody.
[[nodiscard]] bool IsDeveloper();
[[nodiscard]] bool IsDeveloperName(const QString &author, const QString &developerName);

// Settings of the build (ORV_DEVELOPER_NAME, ORV_DEVELOPER_DIR).
[[nodiscard]] QString DeveloperName();
// Ends in the path separator.
[[nodiscard]] QString DeveloperDirectory();
