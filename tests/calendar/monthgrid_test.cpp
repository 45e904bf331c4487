/*
 * Checks the calendar's date and layout arithmetic by plain calls, without a window. The first
 * cell of a month and its number of days are worked out first and then passed to DayInCell, which
 * turns a cell into a day or 0; CellOfDay goes the other way. Date steps give an optional that is
 * empty when the result would leave the years 100 to 9999. The layout is a chain in which the
 * header feeds the grid and the last cell feeds the dot button, so a wrong header shifts what
 * follows.
 */
#include "calendar/controls/calendarlayout.h"
#include "calendar/month/monthgrid.h"

#include <gtest/gtest.h>

TEST(MonthGrid, ThirtyOneDayMonthStartingOnSaturdayFillsCellsSevenToThirtySeven)
{
    // December 1990 starts on a Saturday.
    const int first = MonthGrid::FirstBoxOf(1990, 12);
    ASSERT_EQ(first, 7);
    ASSERT_EQ(MonthGrid::DaysIn(1990, 12), 31);
    for (int cell = 1; cell <= MonthGrid::CellCount; ++cell) {
        // Cell 7 holds 7 - 6 = 1 and cell 37 holds 31; the cells on both sides hold 0.
        const int expected = cell >= 7 && cell <= 37 ? cell - 6 : 0;
        EXPECT_EQ(MonthGrid::DayInCell(cell, first, 31), expected) << "cell " << cell;
    }
}

TEST(MonthGrid, FebruaryOfACommonYearStartingOnSundayFillsFourRows)
{
    // February 2015 starts on a Sunday.
    const int first = MonthGrid::FirstBoxOf(2015, 2);
    ASSERT_EQ(first, 1);
    ASSERT_EQ(MonthGrid::DaysIn(2015, 2), 28);
    EXPECT_EQ(MonthGrid::DayInCell(1, first, 28), 1);
    EXPECT_EQ(MonthGrid::DayInCell(28, first, 28), 28);
    // The 28 days end with the fourth row, so cell 29 is already empty.
    EXPECT_EQ(MonthGrid::DayInCell(29, first, 28), 0);
    EXPECT_EQ(MonthGrid::CellOfDay(28, first), 28);
}

TEST(MonthGrid, CellFortyTwoNeverHoldsADay)
{
    // A Saturday start with 31 days would need 37 cells at most; 42 stays empty anyway.
    for (int first = 1; first <= 7; ++first)
        EXPECT_EQ(MonthGrid::DayInCell(42, first, 31), 0);
}

struct StepCase
{
    const char *name;
    // A pointer to the step, so that one test body serves all of them.
    std::optional<QDate> (*step)(const QDate &);
    QDate from;
    QDate expected; // invalid: the step is refused
};

class DateSteps : public testing::TestWithParam<StepCase>
{};

TEST_P(DateSteps, LandOnTheExpectedDay)
{
    const StepCase &c = GetParam();
    const auto result = c.step(c.from);
    // An invalid expected date asks for an empty result. The ASSERT stands before the dereference,
    // which needs a value.
    if (c.expected.isValid()) {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
    } else {
        EXPECT_FALSE(result.has_value());
    }
}

// A day missing in the target month becomes its last day: 31 January gives 28 February in 1995 and
// the 29th in 1996. A day that exists is kept, so 28 February 1995 plus a year stays the 28th
// although 1996 has a 29th. The last four cases leave the range and are refused.
INSTANTIATE_TEST_SUITE_P(
    Clamps, DateSteps,
    testing::Values(StepCase{"Jan31NextMonthCommonYear", DateStep::NextMonth, QDate(1995, 1, 31), QDate(1995, 2, 28)},
                    StepCase{"Jan31NextMonthLeapYear", DateStep::NextMonth, QDate(1996, 1, 31), QDate(1996, 2, 29)},
                    StepCase{"Mar31PreviousMonth", DateStep::PreviousMonth, QDate(1995, 3, 31), QDate(1995, 2, 28)},
                    StepCase{"Mar31PreviousMonthLeap", DateStep::PreviousMonth, QDate(2000, 3, 31), QDate(2000, 2, 29)},
                    StepCase{"May31NextMonth", DateStep::NextMonth, QDate(1995, 5, 31), QDate(1995, 6, 30)},
                    StepCase{"Jul31NextMonth", DateStep::NextMonth, QDate(1995, 7, 31), QDate(1995, 8, 31)},
                    StepCase{"Dec31NextMonth", DateStep::NextMonth, QDate(1995, 12, 31), QDate(1996, 1, 31)},
                    StepCase{"Jan1PreviousMonth", DateStep::PreviousMonth, QDate(1995, 1, 1), QDate(1994, 12, 1)},
                    StepCase{"Feb29NextYear", DateStep::NextYear, QDate(1996, 2, 29), QDate(1997, 2, 28)},
                    StepCase{"Feb29PreviousYear", DateStep::PreviousYear, QDate(1996, 2, 29), QDate(1995, 2, 28)},
                    StepCase{"Feb28NextYearKeepsDay", DateStep::NextYear, QDate(1995, 2, 28), QDate(1996, 2, 28)},
                    StepCase{"Mar29NextYearKeepsDay", DateStep::NextYear, QDate(1995, 3, 29), QDate(1996, 3, 29)},
                    StepCase{"FirstDayOfYear", DateStep::FirstDayOfYear, QDate(1995, 7, 14), QDate(1995, 1, 1)},
                    StepCase{"LastDayOfYear", DateStep::LastDayOfYear, QDate(1995, 7, 14), QDate(1995, 12, 31)},
                    StepCase{"NextYearBeyond9999", DateStep::NextYear, QDate(9999, 6, 1), QDate()},
                    StepCase{"NextMonthBeyond9999", DateStep::NextMonth, QDate(9999, 12, 5), QDate()},
                    StepCase{"PreviousYearBefore100", DateStep::PreviousYear, QDate(100, 6, 1), QDate()},
                    StepCase{"PreviousMonthBefore100", DateStep::PreviousMonth, QDate(100, 1, 5), QDate()}),
    [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

TEST(DateStepMoveBy, CrossesMonthsAndStopsAtTheEndsOfTheRange)
{
    EXPECT_EQ(DateStep::MoveBy(QDate(1995, 3, 1), -1), QDate(1995, 2, 28));
    EXPECT_EQ(DateStep::MoveBy(QDate(1995, 2, 28), 7), QDate(1995, 3, 7));
    EXPECT_EQ(DateStep::MoveBy(QDate(1995, 3, 3), -7), QDate(1995, 2, 24));
    // A step of 0 is allowed at the very end of the range; one day further is refused.
    EXPECT_EQ(DateStep::MoveBy(QDate(9999, 12, 31), 0), QDate(9999, 12, 31));
    EXPECT_FALSE(DateStep::MoveBy(QDate(9999, 12, 31), 1).has_value());
    EXPECT_FALSE(DateStep::MoveBy(QDate(100, 1, 1), -1).has_value());
}

TEST(CalendarLayout, DesignSizesGiveTheWindowAndGrid)
{
    const CalendarLayout::Design design;
    EXPECT_EQ(CalendarLayout::WindowSize(design), QSize(1910, 2630));

    const auto header = CalendarLayout::LayoutHeader(1910, 250, design.skipImage);
    EXPECT_EQ(header.month, QRect(30, 30, 1870, 250));
    // Inset (250 - 195) \ 2 = 27; the year panel sits 27 \ 4 below the month panel.
    EXPECT_EQ(header.year, QRect(30, 286, 1870, 250));
    EXPECT_EQ(header.backImage, QPoint(27, 27));
    EXPECT_EQ(header.forwardImage, QPoint(1870 - 285 - 27, 27));

    const auto grid = CalendarLayout::BuildGrid(header);
    // Pitch 1870 \ 7 = 267 wide, 250 high; cells are 50 twips smaller.
    EXPECT_EQ(grid.cell, QSize(217, 200));
    EXPECT_EQ(grid.dayName[1].topLeft(), QPoint(40, 576));
    EXPECT_EQ(grid.dayName[7].topLeft(), QPoint(40 + 6 * 267, 576));
    EXPECT_EQ(grid.dayBox[1].topLeft(), QPoint(40, 826));
    // The day names take the first row at 576, so week n starts at 576 + n * 250: cell 42, in the
    // seventh column of week six, lies at 1642, 2076.
    EXPECT_EQ(grid.dayBox[42].topLeft(), QPoint(40 + 6 * 267, 576 + 6 * 250));
    // The button reaches 5 twips past the cell on each side: 1642 - 5 = 1637 for the left edge,
    // 217 + 10 = 227 for the width.
    EXPECT_EQ(CalendarLayout::DotButton(grid.dayBox[42]), QRect(35 + 6 * 267, 571 + 6 * 250, 227, 210));
}
