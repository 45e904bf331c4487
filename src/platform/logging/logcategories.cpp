/*
 * Defines each category once, with warnings as the lowest level enabled.
 */
#include "platform/logging/logcategories.h"

Q_LOGGING_CATEGORY(lcLink, "orvan.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "orvan.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDatabase, "orvan.database", QtWarningMsg)
