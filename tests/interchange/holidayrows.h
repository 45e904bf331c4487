#pragma once

#include "holidaydata/holiday.h"

#include <QStringList>

#include <vector>

// Holidays as one line each, for comparisons that show what differs:
// "2025-12-25 Christmas Day | off | R" (R: recurring; "-" where not).
inline QString RowOf(const Holiday &h)
{
    return (h.Date ? h.Date->toString(Qt::ISODate) : QStringLiteral("no date")) + QLatin1Char(' ') + h.Description
        + (h.DayOff ? QStringLiteral(" | off") : QStringLiteral(" | -"))
        + (h.Recurring ? QStringLiteral(" | R") : QStringLiteral(" | -"));
}

inline QStringList RowsOf(const std::vector<Holiday> &holidays)
{
    QStringList rows;
    for (const Holiday &h : holidays)
        rows << RowOf(h);
    return rows;
}
