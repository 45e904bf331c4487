/*
 * Checks the schedule's placement, layout and caption rules as plain functions of their arguments,
 * then the grid routines on a real DataGrid with a small model. The rule tests open no window and
 * share only the Screen constant, so they can run in any order. Sizes in them are in twips, and
 * the expected values are worked out from Screen or from the inner size given. Only the last test
 * shows its grid, because it reads the colours actually drawn.
 */
#include "schedule/datagrid.h"
#include "schedule/griddelegate.h"
#include "schedule/schedulerules.h"

#include "platform/widgets3d/vbcolor.h"
#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTest>

#include <climits>

using namespace ScheduleRules;

namespace {
// The expected places and minimum sizes below are tied to this size; changing it means working
// them out again.
const QSize Screen(19200, 14400); // 1280 x 960 pixels at 15 twips each
}

// The far edges are inclusive: 11000 + 8200 = 19200 just fits, while 11001 is one twip too far, as
// is 7601 + 6800 = 14401 at the bottom. The INT_MAX rows guard the addition: in 32 bits the sum
// would overflow and could turn negative, which would look like a place on the screen.
TEST(ScheduleRules, SavedPlacesOffTheScreenAreBad)
{
    struct Case
    {
        const char *name;
        int left, top, width, height;
        bool bad;
    };
    // clang-format off
    const Case cases[] = {
        {"inside",                    100,     200,     8200,  6800, false},
        {"touching the right edge",   11000,   0,       8200,  6800, false},
        {"left of -15",               -15,     200,     8200,  6800, true},
        {"top of -1",                 100,     -1,      8200,  6800, true},
        {"beyond the right edge",     11001,   0,       8200,  6800, true},
        {"beyond the bottom",         0,       7601,    8200,  6800, true},
        {"32-bit far right",          INT_MAX, 0,       8200,  6800, true},
        {"32-bit sum overflow",       100,     100,     INT_MAX, 6800, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        HolidaysWindowState s;
        s.Left = c.left;
        s.Top = c.top;
        s.Width = c.width;
        s.Height = c.height;
        EXPECT_EQ(IsBadPlace(s, Screen), c.bad) << c.name;
    }
}

TEST(ScheduleRules, FactoryPlaceAndMinimumSize)
{
    // Across, the window is centred: (19200 - 8200) / 2 = 5500. Down, it sits a little above the
    // centre, 3800 * 0.85 = 3230.
    EXPECT_EQ(FactoryPlace(Screen), QPoint(5500, 3230)); // (14400 - 6800) / 2 * 0.85
    EXPECT_EQ(MinimumSize(Screen), QSize(9600, 8000));
    // Only the dimension below its least snaps back.
    EXPECT_EQ(SnapToMinimum(QSize(3000, 12000), Screen), QSize(9600, 12000));
    // The same rule the other way round: the width is kept and only the height of 3000 is raised
    // to 8000.
    EXPECT_EQ(SnapToMinimum(QSize(12000, 3000), Screen), QSize(12000, 8000));
    EXPECT_EQ(SnapToMinimum(QSize(12000, 9000), Screen), QSize(12000, 9000));
}

// The four buttons run add, del, close, help, each 1100 wide, and are centred on 5000 with half a
// gap on either side. With the normal gap of 200 they start at 2500, 3800, 5100 and 6400 and end
// at 7500, leaving 2500 free at both ends. Maximized, the gap is 500.
TEST(ScheduleRules, ButtonsAreCentredWithTheGapOfTheWindowState)
{
    const QSize inner(10000, 7000);
    const Panels normal = LayoutPanels(inner, 360, false);
    EXPECT_EQ(normal.del, 5000 - 100 - 1100);
    EXPECT_EQ(normal.add, normal.del - 200 - 1100);
    EXPECT_EQ(normal.close, 5100);
    EXPECT_EQ(normal.help, 5100 + 1100 + 200);
    const Panels maximized = LayoutPanels(inner, 360, true);
    EXPECT_EQ(maximized.close - (maximized.del + 1100), 500);
    EXPECT_EQ(maximized.del - (maximized.add + 1100), 500);
    EXPECT_EQ(maximized.help - (maximized.close + 1100), 500);

    // The panels are stacked from the bottom: 735 for the commands, then the 360 passed in for the
    // data control, and the grid takes the remaining 5905. The three must add up to the inner
    // height of 7000.
    EXPECT_EQ(normal.commands, QRect(0, 7000 - 735, 10000, 735));
    EXPECT_EQ(normal.dataControl, QRect(0, 7000 - 735 - 360, 10000, 360));
    EXPECT_EQ(normal.grid, QRect(0, 0, 10000, 7000 - 735 - 360));
}

TEST(ScheduleRules, NavigatorCaption)
{
    const QDate day(1995, 1, 1);
    // The trailing space of the description is dropped before the comma, and each caption starts
    // with one space.
    EXPECT_EQ(DataCaption(true, QStringLiteral("New Year's Day "), day), QStringLiteral(" New Year's Day, 1995"));
    EXPECT_EQ(DataCaption(true, QString(), std::nullopt), QStringLiteral(" Enter Description and Date"));
    EXPECT_EQ(DataCaption(true, QStringLiteral("Someday"), std::nullopt), QStringLiteral(" Someday"));
    // The prompt to enter something appears only when both values are missing; a date alone still
    // gives the comma and the year.
    EXPECT_EQ(DataCaption(true, QString(), day), QStringLiteral(" , 1995"));
    // Without a record the description and date are ignored, even when they are passed.
    EXPECT_EQ(DataCaption(false, QStringLiteral("x"), day), QStringLiteral(" No Records Selected"));
}

TEST(ScheduleRules, SelectCaptionsAndTheDirectionToggle)
{
    EXPECT_EQ(YearCaption(QDate(1994, 6, 15)), QStringLiteral("1994's Holidays"));
    EXPECT_EQ(MonthCaption(QDate(1994, 6, 15)), QStringLiteral("June, 1994's Holidays"));
    // Both words have S as their mnemonic, so the same key works whichever caption is shown.
    EXPECT_EQ(DirectionCaption(false), QStringLiteral("De&scending"));
    EXPECT_EQ(DirectionCaption(true), QStringLiteral("A&scending"));
}

namespace {

// The model has no parent, so the caller owns it; the tests hold it in a unique_ptr because a view
// does not take ownership of its model.
QStandardItemModel *modelWith(const QStringList &captions)
{
    auto *model = new QStandardItemModel(3, int(captions.size()));
    model->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < captions.size(); ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("x")));
    return model;
}

} // namespace

TEST(GridRoutines, FindGridColumnCountsFromOneInDisplayOrder)
{
    DataGrid grid;
    std::unique_ptr<QStandardItemModel> model(
        modelWith({QStringLiteral("Description"), QStringLiteral("Day"), QStringLiteral("Date"), QStringLiteral("Date"),
                   QStringLiteral("Recurring")}));
    grid.setModel(model.get());
    // Two columns are headed Date, and the first one shown wins.
    EXPECT_EQ(FindGridColumn(&grid, QStringLiteral("Date")), 3); // not Day, which shows the same field
    EXPECT_EQ(FindGridColumn(&grid, QStringLiteral("Recurring")), 5);
    // 0 means not found, which is why counting starts at 1. The match is case-sensitive, as the
    // next check shows.
    EXPECT_EQ(FindGridColumn(&grid, QStringLiteral("MM-DD")), 0);
    EXPECT_EQ(FindGridColumn(&grid, QStringLiteral("date")), 0);
    // A column moved by the user counts where it is shown.
    grid.horizontalHeader()->moveSection(4, 0);
    // Recurring moved from fifth place to first and pushed the others along by one, so Date goes
    // from 3 to 4.
    EXPECT_EQ(FindGridColumn(&grid, QStringLiteral("Recurring")), 1);
    EXPECT_EQ(FindGridColumn(&grid, QStringLiteral("Date")), 4);
}

TEST(GridRoutines, StyleGridDrawsTheSelectedRowInTheTwoColours)
{
    DataGrid grid;
    grid.setItemDelegate(new GridDelegate(&grid));
    std::unique_ptr<QStandardItemModel> model(modelWith({QStringLiteral("A"), QStringLiteral("B")}));
    grid.setModel(model.get());
    grid.resize(300, 200);
    // These colours keep red in the lowest byte, so 0x0000FF is red here, not blue as in the usual
    // RRGGBB order.
    StyleGrid(&grid, VbColor::White, 0x0000FF); // white on red
    // The styled states are the odd ones, those with the lowest bit set, whatever other bits are
    // combined with it.
    for (int state : {1, 3, 5, 7, 9, 11, 13, 15})
        EXPECT_TRUE(grid.isStyledState(state)) << state;
    EXPECT_FALSE(grid.isStyledState(0));
    EXPECT_FALSE(grid.isStyledState(2));

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The current cell is in column 0 but the pixel is taken from column 1, which proves that the
    // whole row is coloured and not just the current cell.
    grid.setCurrentIndex(model->index(1, 0));
    const QImage image = grid.viewport()->grab().toImage();
    const QRect selected = grid.visualRect(model->index(1, 1));
    const QRect plain = grid.visualRect(model->index(0, 1));
    // The sample lies two pixels inside the corner, so that the cell's edge is not what gets
    // measured.
    EXPECT_EQ(image.pixelColor(selected.topLeft() + QPoint(2, 2)), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(plain.topLeft() + QPoint(2, 2)), QColor(Qt::red));
}
