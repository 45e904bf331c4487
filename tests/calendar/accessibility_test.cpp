// What a screen reader and a tooltip tell of the calendar, read through Qt's
// accessibility interfaces as the AT-SPI bridge reads them.
#include "navigationfixture.h"

#include "calendar/accessibility/daydescription.h"
#include "platform/widgets3d/sspanel.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// Finds parts of the calendar window starting from the window's own interface. Qt keeps the
// returned interfaces in its cache, so nothing here deletes them. The tests expect the window to
// open on 1 June 1994.
class Accessibility : public NavigationTest
{
protected:
    QAccessibleInterface *windowInterface() { return QAccessible::queryAccessibleInterface(window.get()); }

    QAccessibleInterface *grid()
    {
        QAccessibleInterface *w = windowInterface();
        // Only direct children of the window are looked at, and the first table wins. Without one
        // the result is null, which the first test checks before it goes on.
        for (int i = 0; i < w->childCount(); ++i)
            if (w->child(i)->role() == QAccessible::Table)
                return w->child(i);
        return nullptr;
    }

    QAccessibleInterface *named(const QString &name)
    {
        QAccessibleInterface *w = windowInterface();
        QList<QAccessibleInterface *> todo{w};
        // Breadth first: children go to the back of the list, so the window itself is tried first
        // and a control nearer to it wins over a deeper one of the same name. No match gives null.
        while (!todo.isEmpty()) {
            QAccessibleInterface *i = todo.takeFirst();
            if (i->text(QAccessible::Name) == name)
                return i;
            for (int c = 0; c < i->childCount(); ++c)
                todo << i->child(c);
        }
        return nullptr;
    }
};

TEST_F(Accessibility, TheMonthIsATableOfNamedDays)
{
    QAccessibleInterface *table = grid();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("June 1994"));
    QAccessibleTableInterface *t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    // Three blank cells and thirty days need 33 places, which five rows of seven would hold; the
    // table is still expected to keep its sixth row.
    EXPECT_EQ(t->rowCount(), 6);
    EXPECT_EQ(t->columnCount(), 7);
    EXPECT_EQ(t->columnDescription(0), QStringLiteral("Sunday"));

    // 1 June 1994 was a Wednesday: the first row starts with three cells without a day.
    const struct
    {
        int row, column;
        const char *name;
        bool selectable;
    } cells[] = {
        // clang-format off
        {0, 0, "",                          false},
        {0, 3, "Wednesday, June 1, 1994",   true},
        {0, 6, "Saturday, June 4, 1994",    true},
        {4, 4, "Thursday, June 30, 1994",   true},
        {4, 5, "",                          false},
        // clang-format on
    };
    for (const auto &c : cells) {
        // In this month the day in a cell is row * 7 + column - 2: row 4, column 4 gives 32 - 2 =
        // 30, and the next cell would be 31, which June lacks. A cell without a day must still
        // exist, with an empty name and not selectable.
        QAccessibleInterface *cell = t->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.row << ',' << c.column;
        EXPECT_EQ(cell->state().selectable, c.selectable) << c.name;
        EXPECT_EQ(cell->parent(), table);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.column);
    }
}

TEST_F(Accessibility, TheSelectedDayFollowsTheHighlight)
{
    QAccessibleTableInterface *t = grid()->tableInterface();
    QAccessibleInterface *first = t->cellAt(0, 3);
    EXPECT_TRUE(first->state().selected);
    EXPECT_TRUE(first->state().focused);
    // Compared by pointer: the window must name the very interface object that the table handed
    // out for the cell.
    EXPECT_EQ(windowInterface()->focusChild(), first);

    QTest::keyClick(window.get(), Qt::Key_Right);
    QAccessibleInterface *second = t->cellAt(0, 4);
    EXPECT_FALSE(first->state().selected);
    EXPECT_TRUE(second->state().selected);
    EXPECT_EQ(t->selectedCells(), QList<QAccessibleInterface *>{second});
    EXPECT_EQ(windowInterface()->focusChild()->text(QAccessible::Name), QStringLiteral("Thursday, June 2, 1994"));

    // The press action selects a day as a click would.
    t->cellAt(2, 2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Row 2, column 2 is place 16 counted from zero; less the three blanks and counting days from
    // one, that is 14 June.
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 14));
}

TEST_F(Accessibility, HeaderControlsHaveNamesAndActions)
{
    const struct
    {
        const char *name;
        QString action;
        QDate after;
    } controls[] = {
        // clang-format off
        {"Next month",     QAccessibleActionInterface::pressAction(),    QDate(1994, 7, 1)},
        {"Previous year",  QAccessibleActionInterface::pressAction(),    QDate(1993, 7, 1)},
        {"Next year",      QAccessibleActionInterface::pressAction(),    QDate(1994, 7, 1)},
        {"Previous month", QAccessibleActionInterface::pressAction(),    QDate(1994, 6, 1)},
        {"June",           QAccessibleActionInterface::increaseAction(), QDate(1994, 7, 1)},
        {"1994",           QAccessibleActionInterface::decreaseAction(), QDate(1993, 7, 1)},
        // clang-format on
    };
    // Each step starts from the date the one before it left, so the order of the rows matters. The
    // fourth row brings back June 1994, which lets the fifth find a control named June; the sixth
    // still finds 1994 because July is in the same year.
    for (const auto &c : controls) {
        QAccessibleInterface *control = named(QString::fromUtf8(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        ASSERT_NE(control->actionInterface(), nullptr) << c.name;
        EXPECT_TRUE(control->actionInterface()->actionNames().contains(c.action)) << c.name;
        control->actionInterface()->doAction(c.action);
        EXPECT_EQ(Globals.CurrentDate, c.after) << c.name;
    }
    QAccessibleInterface *menuButton = named(QStringLiteral("Menu"));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_EQ(menuButton->role(), QAccessible::Button);
}

TEST_F(Accessibility, HoveringADayShowsItsLongDateAndWeek)
{
    // The first box holds day 1, so 24 boxes on is the 25th.
    DayBox *cell = window->dayBox(window->firstBox() + 24);
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), cell->mapToGlobal(QPoint(2, 2)));
    // Sent straight to the box, which spares the test the hover delay; sendEvent returns after the
    // handler has run, so the text can be read at once.
    QCoreApplication::sendEvent(cell, &hover);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Saturday, June 25, 1994 \u00b7 week 25"));
    QToolTip::hideText();
}

TEST(DayDescription, NamesTheHolidaysAndTheirDayOff)
{
    // A fixed locale makes the day come before the month whatever the machine's settings are.
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QDate christmas(2026, 12, 25);
    // The flag marks a day off: true adds those words after the name, false leaves the name alone.
    const QVector<DayHoliday> both{{QStringLiteral("Christmas Day"), true}, {QStringLiteral("Office party"), false}};
    EXPECT_EQ(DayToolTip(christmas, {{QStringLiteral("Christmas Day"), true}}, british),
              QStringLiteral("Friday, 25 December 2026 \u00b7 week 52 \u00b7 Christmas Day (day off)"));
    EXPECT_EQ(DayToolTip(christmas, both, british),
              QStringLiteral(
                  "Friday, 25 December 2026 \u00b7 week 52 \u00b7 Christmas Day (day off) \u00b7 Office party"));
    EXPECT_EQ(DayAccessibleName(christmas, both, british),
              QStringLiteral("Friday, 25 December 2026, Christmas Day, day off, Office party"));
    // ISO weeks: 1 January 2027 still belongs to the last week of 2026.
    EXPECT_EQ(DayToolTip(QDate(2027, 1, 1), {}, british), QStringLiteral("Friday, 1 January 2027 \u00b7 week 53"));
}

} // namespace

namespace {

TEST(PanelAccessibility, AScreenReaderReadsThePanelsCaption)
{
    SSPanel panel;
    panel.setCaption(QStringLiteral("Date Changed by Mouse Click"));
    // Fetched once and kept, so the later checks show that the name follows the caption and is not
    // a copy taken here.
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&panel);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Date Changed by Mouse Click"));
    panel.setCaption(QStringLiteral("Popup Menu Activated"));
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Popup Menu Activated"));
    // A name of its own stays.
    panel.setAccessibleName(QStringLiteral("Status"));
    panel.setCaption(QStringLiteral("New Date From Link"));
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Status"));
}

} // namespace
