/*
 * Builds the translated message and title for a database that cannot be used.
 */
#include "holidaydata/databasestatus.h"

#include <QCoreApplication>

QString HolidayDatabaseMessage(const QString &path, const DatabaseStatus &status)
{
    // One arg() call fills both places together, so a "%2" within the path stays as it is.
    return QCoreApplication::translate("DatabaseStatus", "The holiday database\n%1\ncannot be used: %2.")
        .arg(path, status.cause);
}

QString HolidayDatabaseTitle()
{
    return QCoreApplication::translate("DatabaseStatus", "Holiday Database");
}
