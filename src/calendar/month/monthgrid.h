#pragma once

#include <QDate>

#include <optional>

// Which cell of the six-by-seven grid holds which day. Cells are numbered
// 1..42 row by row, weeks start on `firstDay` (the design's Sunday); cell 42
// never holds a day.
namespace MonthGrid {

constexpr int CellCount = 42;
constexpr int DotCell = 42;

// The cell of day 1: the column of the 1st, 1 when it falls on `firstDay`
// (with Sunday first: Sunday = 1 ... Saturday = 7).
[[nodiscard]] int FirstBoxOf(int year, int month, Qt::DayOfWeek firstDay = Qt::Sunday);
[[nodiscard]] int DaysIn(int year, int month);
[[nodiscard]] int CellOfDay(int day, int firstBox);
// The day shown in a cell, or 0 for a cell outside the month.
[[nodiscard]] int DayInCell(int cell, int firstBox, int daysInMonth);

} // namespace MonthGrid

// The date steps every navigation command ends in. Each gives the new date,
// or nothing when the step would leave the supported range (years 100-9999).
namespace DateStep {

[[nodiscard]] std::optional<QDate> MoveBy(const QDate &current, qint64 days);
[[nodiscard]] std::optional<QDate> NextMonth(const QDate &current);
[[nodiscard]] std::optional<QDate> PreviousMonth(const QDate &current);
[[nodiscard]] std::optional<QDate> NextYear(const QDate &current);
[[nodiscard]] std::optional<QDate> PreviousYear(const QDate &current);
[[nodiscard]] std::optional<QDate> FirstDayOfYear(const QDate &current);
[[nodiscard]] std::optional<QDate> LastDayOfYear(const QDate &current);

} // namespace DateStep
