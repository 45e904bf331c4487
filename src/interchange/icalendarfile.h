#pragma once

#include "interchange/holidayfile.h"

// iCalendar (RFC 5545) read through libical: every VEVENT with a start
// becomes holidays on its days (one a day when it lasts several), its SUMMARY
// the description; a rule "every year on the start's month and day" makes
// recurring holidays, any other rule (or RDATEs) is written out as dated
// holidays of the options' years; cancelled events are left out. The writing
// is in ICalendarWriter.

inline constexpr char DayOffProperty[] = "X-ORVAN-DAY-OFF";

[[nodiscard]] ReadResult ReadICalendar(const QByteArray &bytes, const ImportOptions &options);
