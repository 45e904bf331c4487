#pragma once

#include "holidaydata/databasestatus.h"
#include "interchange/holidayfile.h"

#include <functional>

class HolidayService;

struct ExportResult
{
    // The database's answer; a failed write is not the database's fault.
    DatabaseStatus status;
    bool writeFailed = false;
    int written = 0;
    // Holidays without a date, which iCalendar cannot hold.
    int undated = 0;
};

// Every holiday of the table, in the order they were added, as a file handed
// to `write` a piece at a time as the query reads them: neither the rows nor
// the file are ever held whole. Stops at the first write that answers false.
[[nodiscard]] ExportResult ExportHolidays(HolidayService &service, FileFormat format,
                                          const std::function<bool(const QByteArray &)> &write);
