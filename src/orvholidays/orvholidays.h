#pragma once

#include <QStringList>

// orvholidays: the holiday database from the command line, for scripts and
// administrators. arguments start with the program's path; returns the exit
// status: 0 done, 1 a file or the database failed, 2 a wrong command line.
int RunOrvHolidays(const QStringList &arguments);
