#include "holidaydata/databasestatus.h"

QString HolidayDatabaseMessage(const QString &path, const DatabaseStatus &status)
{
    return QStringLiteral("The holiday database\n%1\ncannot be used: %2.").arg(path, status.cause);
}

QString HolidayDatabaseTitle()
{
    return QStringLiteral("Holiday Database");
}
