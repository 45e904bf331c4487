#pragma once

#include <QLoggingCategory>

// One category per module. Warnings show by default; debug and info lines are
// off unless asked for, e.g. QT_LOGGING_RULES="orvan.*.debug=true", so nothing
// of a user's data is logged by default. What the user must see goes through
// the message box, never through these.
Q_DECLARE_LOGGING_CATEGORY(lcLink) // orvan.link: the date link and the single-instance check
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // orvan.settings: the settings file
Q_DECLARE_LOGGING_CATEGORY(lcDatabase) // orvan.database: the holiday database and its location
