// A month's cells as a plain value: which cell holds which day, its mark and
// the highlight, from the date and the holidays the service gave.

#include "calendar/month/monthcells.h"
#include "holidaydata/recurringlist.h"

#include <gtest/gtest.h>

namespace {

// Numbers the dates 1, 2, 3 in the order given, so that each row has a counter of its own when the
// list is built.
RecurringList recurring(const std::vector<QDate> &dates)
{
    std::vector<RecurringRow> rows;
    rows.reserve(dates.size());
    qint64 counter = 0;
    for (const QDate &d : dates)
        rows.push_back({d, ++counter});
    return BuildRecurringList(rows);
}

TEST(MonthCells, CellsFollowTheDateTheMarksAndTheHighlight)
{
    struct Case
    {
        const char *name;
        int year, month;
        // A dated day marks only its own year and month, while a recurring one marks the same day
        // in another year: 20 June 1990 marks 20 June 1994.
        std::vector<QDate> dated;
        std::vector<QDate> recurring;
        bool marksOn;
        // The highlighted cell, counted from 1; 0 is none.
        int selected;
        // Six weeks of seven cells: '.' no day, 'o' plain, 'd' dated, 'r'
        // recurring, upper case (or '_') for the highlight.
        const char *cells;
    };
    // clang-format off
    const Case cases[] = {
        {"June 1994 begins on a Wednesday", 1994, 6, {QDate(1994, 6, 15)}, {QDate(1990, 6, 20)}, true, 5,
         "...oOoo" "ooooooo" "ooodooo" "orooooo" "ooooo.." "......."},
        {"a day with both kinds is recurring", 1994, 6, {QDate(1994, 6, 20)}, {QDate(1990, 6, 20)}, true, 4,
         "...Oooo" "ooooooo" "ooooooo" "orooooo" "ooooo.." "......."},
        {"marks off: the same days plain", 1994, 6, {QDate(1994, 6, 15)}, {QDate(1990, 6, 20)}, false, 5,
         "...oOoo" "ooooooo" "ooooooo" "ooooooo" "ooooo.." "......."},
        {"dated days of other months are no marks", 1994, 7, {QDate(1994, 6, 15), QDate(1995, 7, 4)}, {}, true, 6,
         ".....Oo" "ooooooo" "ooooooo" "ooooooo" "ooooooo" "o......"},
        {"29 February's recurring one on 1 March", 1995, 3, {}, {QDate(1996, 2, 29)}, true, 0,
         "...rooo" "ooooooo" "ooooooo" "ooooooo" "oooooo." "......."},
        {"in a leap year's February it is not marked", 1996, 2, {}, {QDate(1996, 2, 29)}, true, 0,
         "....ooo" "ooooooo" "ooooooo" "ooooooo" "ooooo.." "......."},
        {"December's range ends with the 31st", 1994, 12, {}, {QDate(1990, 12, 31), QDate(1990, 1, 1)}, true, 0,
         "....ooo" "ooooooo" "ooooooo" "ooooooo" "oooooor" "......."},
        {"a month of six weeks; the 42nd cell never holds a day", 1995, 12, {QDate(1995, 12, 31)}, {}, true, 42,
         ".....oo" "ooooooo" "ooooooo" "ooooooo" "ooooooo" "d....._"},
        {"a highlight on an empty cell", 1994, 6, {}, {}, true, 1,
         "_..oooo" "ooooooo" "ooooooo" "ooooooo" "ooooo.." "......."},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The marks are worked out in either case; without marksOn they are withheld as a null
        // pointer, and the days come out plain.
        const MonthMarks marks = MarksOfMonth(c.year, c.month, c.dated, recurring(c.recurring));
        const MonthCells cells = CellsOfMonth(c.year, c.month, c.marksOn ? &marks : nullptr, c.selected);
        // The 42 characters stand for cells 1 to 42. June 1994 starts in cell 4, so the 15th is in
        // cell 15 + 3 = 18 and the 20th in cell 23, the fourth and second places of their weeks.
        EXPECT_EQ(cells.text(), QByteArray(c.cells)) << c.name;
    }
}

TEST(MonthCells, EqualValuesDrawNothingNew)
{
    const MonthMarks none{};
    const MonthCells a = CellsOfMonth(1994, 6, &none, 5);
    MonthCells b = CellsOfMonth(1994, 6, &none, 5);
    EXPECT_TRUE(a == b);
    // Moves the highlight by one cell and leaves the days alone, which is enough to make the
    // values differ.
    b.cell(5).selected = false;
    b.cell(6).selected = true;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.cell(5).day, 2);
    // Day 0 means an empty cell.
    EXPECT_EQ(a.cell(42).day, 0);
}

} // namespace
