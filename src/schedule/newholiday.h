#pragma once

#include <QString>

#include <optional>

// What the new-holiday dialog hands back to the schedule. The dialog fills
// every field each time it closes; the caller reads it after the modal show.
struct NewHolidayRecord
{
    QString Description;
    // The date text exactly as typed; no value after Cancel.
    std::optional<QString> Date;
    bool DayOff = false;
    bool Recurring = false;
    // 1 OK, 2 Cancel.
    int NewHolidayResult = 2;
};

namespace NewHolidayResultCode {
constexpr int Ok = 1;
constexpr int Cancel = 2;
} // namespace NewHolidayResultCode

extern NewHolidayRecord NewHoliday;
