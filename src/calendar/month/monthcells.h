#pragma once

#include <QDate>

#include <array>
#include <vector>

struct RecurringList;

// What a day cell shows of holidays: nothing, a dated one, or a recurring one
// (bold; a day with both kinds is shown as recurring).
enum class DayMark : quint8 { None, Dated, Recurring };

// The marks of one month, by day of the month (index 0 unused).
using MonthMarks = std::array<DayMark, 32>;

// The marks of a month from the days that have dated holidays and the
// recurring list. Dates outside the month are left out; 29 February's
// recurring holidays sit on 1 March in the list, and so in the marks.
[[nodiscard]] MonthMarks MarksOfMonth(int year, int month, const std::vector<QDate> &datedDays,
                                      const RecurringList &recurring);

// Everything the look of one day cell depends on.
struct DayCell
{
    // 0: the cell holds no day of the month.
    int day = 0;
    DayMark mark = DayMark::None;
    bool selected = false;

    friend bool operator==(const DayCell &a, const DayCell &b)
    {
        return a.day == b.day && a.mark == b.mark && a.selected == b.selected;
    }
    friend bool operator!=(const DayCell &a, const DayCell &b) { return !(a == b); }
};

// The 42 cells of a shown month, numbered 1..42 as MonthGrid numbers them. The
// window computes one from the date and the holidays, and draws what differs
// from the one it drew last.
struct MonthCells
{
    std::array<DayCell, 42> cells{};

    [[nodiscard]] const DayCell &cell(int index) const { return cells[size_t(index - 1)]; }
    [[nodiscard]] DayCell &cell(int index) { return cells[size_t(index - 1)]; }
    // One character a cell, for tests and screen readers: '.' no day, 'o' a
    // plain day, 'd' dated, 'r' recurring; upper case when selected.
    [[nodiscard]] QByteArray text() const;

    friend bool operator==(const MonthCells &a, const MonthCells &b) { return a.cells == b.cells; }
};

// The cells of a month with its marks (nullptr: Show Holidays is off) and the
// highlight on cell `selectedBox` (0: none), weeks from `firstDay`.
[[nodiscard]] MonthCells CellsOfMonth(int year, int month, const MonthMarks *marks, int selectedBox,
                                      Qt::DayOfWeek firstDay = Qt::Sunday);
