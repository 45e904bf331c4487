#pragma once

#include "holidaydata/workingdays.h"
#include "orvholidays/holidaycommands.h"

#include <QDate>
#include <QString>

#include <optional>

// The working-day commands of orvholidays, on a database file already settled
// and the working week of the settings. Dates are ISO (2027-03-30).
namespace WorkdayCommands {

// is-day-off: the database could not answer (1 would read as a working day).
inline constexpr int DayOffUnknown = 3;

// Every holiday falling from first to last, one a line: ISO date, description, Yes or No (day off).
int Days(const QString &database, const QDate &first, const QDate &last, bool daysOffOnly,
         HolidayCommands::Streams streams);
int Workdays(const QString &database, const WorkingWeek &week, const QDate &first, const QDate &last,
             HolidayCommands::Streams streams);
int AddWorkdays(const QString &database, const WorkingWeek &week, const QDate &day, qint64 n,
                HolidayCommands::Streams streams);
// 0 with the reason when the day is off, 1 when it is a working day.
int IsDayOff(const QString &database, const WorkingWeek &week, const QDate &day, HolidayCommands::Streams streams);

} // namespace WorkdayCommands
