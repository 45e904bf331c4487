#pragma once

#include "interchange/holidayfile.h"

// iCalendar (RFC 5545) through libical. Reading: every VEVENT with a start
// becomes holidays on its days (one a day when it lasts several), its SUMMARY
// the description; a rule "every year on the start's month and day" makes
// recurring holidays, any other rule (or RDATEs) is written out as dated
// holidays of the options' years; cancelled events are left out. Writing: one
// VEVENT per holiday with a date, all day, a yearly RRULE for recurring ones,
// a UID that stays the same from one export to the next, and the day-off flag
// as a property of our own.

inline constexpr char DayOffProperty[] = "X-ORVAN-DAY-OFF";

[[nodiscard]] ReadResult ReadICalendar(const QByteArray &bytes, const ImportOptions &options);
[[nodiscard]] WriteResult WriteICalendar(const std::vector<Holiday> &holidays, const QDateTime &stamp);

// The UID of a holiday in an export: made from its description, date and
// recurrence, so that calendar programs see the same event again.
[[nodiscard]] QString HolidayUid(const Holiday &holiday);
