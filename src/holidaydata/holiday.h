#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The table of holidays: its name and the names of its six fields, used as they
// stand in query texts and as field keys.
namespace HolidayFields {

inline const QString Table = QStringLiteral("Holidays");
inline const QString Counter = QStringLiteral("Counter");
inline const QString Description = QStringLiteral("Description");
inline const QString Date = QStringLiteral("Date");
inline const QString DayOff = QStringLiteral("DayOff");
inline const QString Recurring = QStringLiteral("Recurring");
inline const QString MonthDay = QStringLiteral("MonthDay");

// How a field's values are kept; the engine decides how each kind is stored.
enum class Kind { Key, Text, Date, Flag };
[[nodiscard]] Kind kindOf(const QString &field);

} // namespace HolidayFields

// One row of the table as the layers hand it to each other.
struct Holiday
{
    // Assigned by the database when the row is stored; 0 before.
    qint64 Counter = 0;
    QString Description;
    std::optional<QDate> Date;
    bool DayOff = false;
    bool Recurring = false;
    std::optional<QDate> MonthDay;
};

// The year in which month-and-day values are placed. It is not a leap year, so
// 29 February lands on 1 March.
constexpr int MonthDayYear = 1994;

// The holiday's month and day in the reference year, with the day rolled over
// as date arithmetic does (29 February gives 1 March 1994).
[[nodiscard]] QDate MonthDayOf(const QDate &date);
