/*
 * Holds the schedule's window arithmetic, its texts and its record moves as free functions that
 * keep no state between calls. Navigate acts on the record set it is given; the others only
 * compute a value and return it. Lengths passed to one call must share a unit, the one its
 * constants are in. The caption from DataCaption, with its leading blank, is made to fit into the
 * two messages about a changed or deleted holiday.
 */
#include "schedule/schedulerules.h"

#include "holidaydata/recordset/recordset.h"
#include "platform/datetime/datetext.h"
#include "schedule/recordnavigator.h"
#include "state/programstate.h"

#include <QCoreApplication>

#include <cmath>

namespace ScheduleRules {

// A window that ends exactly at the screen's right or bottom edge is still well placed; one unit
// further is not.
bool IsBadPlace(const HolidaysWindowState &s, QSize screen)
{
    // Saved values are 32-bit; their sums need 64.
    return s.Left < 0 || s.Top < 0 || qint64(s.Left) + s.Width > screen.width()
        || qint64(s.Top) + s.Height > screen.height();
}

// Centres the window across and sets it a little above the middle: with 4000 units of spare height
// the top is 1700, not 2000. A screen smaller than the factory size gives negative values, which
// IsBadPlace rejects.
QPoint FactoryPlace(QSize screen)
{
    const double left = (screen.width() - FactoryWidth) / 2.0;
    const double top = (screen.height() - FactoryHeight) / 2.0 * 0.85;
    return QPoint(int(std::lround(left)), int(std::lround(top)));
}

// Half the screen's width and five ninths of its height: 19200 by 14400 gives 9600 by 8000.
QSize MinimumSize(QSize screen)
{
    return QSize(int(std::lround(screen.width() / 2.0)), int(std::lround(screen.height() / 1.8)));
}

QSize SnapToMinimum(QSize current, QSize screen)
{
    // Width and height are raised independently, so a window too narrow but high enough keeps its
    // height.
    const QSize least = MinimumSize(screen);
    return QSize(current.width() < least.width() ? least.width() : current.width(),
                 current.height() < least.height() ? least.height() : current.height());
}

// Stacks the panels from the bottom up: commands, then the navigator directly above, then the grid
// with the height that remains.
Panels LayoutPanels(QSize inner, int dataControlHeight, bool maximized, QSize textRoom)
{
    Panels p;
    p.button = QSize(std::max(ButtonWidth, textRoom.width()), std::max(ButtonHeight, textRoom.height()));
    // A taller button makes the panel grow, keeping ButtonTop free above and below it.
    const int commandHeight = std::max(CommandPanelHeight, p.button.height() + 2 * ButtonTop);
    p.commands = QRect(0, inner.height() - commandHeight, inner.width(), commandHeight);
    p.dataControl = QRect(0, p.commands.top() - dataControlHeight, inner.width(), dataControlHeight);
    p.grid = QRect(0, 0, inner.width(), inner.height() - commandHeight - dataControlHeight);
    // The buttons stand in pairs on either side of the middle, half a gap from it. With a width of
    // 9000, buttons of 1200 and a gap of 200, Add starts at 1800, Delete at 3200, Close at 4600
    // and Help at 6000, which leaves 1800 free at both ends.
    const int g = maximized ? 500 : 200;
    const int m = inner.width() / 2;
    p.del = m - g / 2 - p.button.width();
    p.add = p.del - g - p.button.width();
    p.close = m + g / 2;
    p.help = p.close + p.button.width() + g;
    return p;
}

QString DataCaption(bool rowsPresent, const QString &description, const std::optional<QDate> &date)
{
    if (!rowsPresent)
        return QCoreApplication::translate("ScheduleRules", " No Records Selected");
    const QString year = date ? DateText::year(*date) : QString();
    const QString text = QLatin1Char(' ') + description.trimmed() + QStringLiteral(", ") + year;
    // Matches only when the description is blank and there is no year; a blank description with a
    // date still shows the comma and the year.
    if (text == QStringLiteral(" , "))
        return QCoreApplication::translate("ScheduleRules", " Enter Description and Date");
    // Without a year the comma would dangle, so the description stands alone, here untrimmed.
    if (!date)
        return QLatin1Char(' ') + description;
    return text;
}

QString YearCaption(const QDate &date)
{
    //: The Select menu's item for the holidays of one year.
    return QCoreApplication::translate("ScheduleRules", "%1's Holidays").arg(DateText::year(date));
}

QString MonthCaption(const QDate &date)
{
    //: The Select menu's item for the holidays of one month: the month's name, then the year.
    return QCoreApplication::translate("ScheduleRules", "%1, %2's Holidays")
        .arg(DateText::monthName(date), DateText::year(date));
}

// Names the order a click will switch to, not the present one: a descending list offers Ascending.
QString DirectionCaption(bool descending)
{
    return descending ? QCoreApplication::translate("ScheduleRules", "A&scending")
                      : QCoreApplication::translate("ScheduleRules", "De&scending");
}

QString NoMoreRecords()
{
    return QCoreApplication::translate("ScheduleRules", " No More Records");
}

QString HolidayGoneTitle()
{
    return QCoreApplication::translate("ScheduleRules", "Edit Record");
}

QString ChangedSinceReadMessage(const QString &caption)
{
    //: %1 is the record navigator's caption, which begins with a blank: " Boxing Day, 1994".
    return QCoreApplication::translate("ScheduleRules",
                                       "Another user has changed the holiday%1 since you read it.\n"
                                       "Write your change over theirs? No keeps theirs.")
        .arg(caption);
}

QString HolidayGoneMessage(const QString &caption)
{
    //: %1 is the record navigator's caption, which begins with a blank: " Boxing Day, 1994".
    return QCoreApplication::translate("ScheduleRules",
                                       "The holiday%1 is no longer in the table: another program has deleted it. "
                                       "The list is read again.")
        .arg(caption);
}

// Keeps the set on a row at either end: a step before the first row or past the last is taken back
// at once, so repeated clicks stay there.
void Navigate(RecordSet &records, int move)
{
    switch (move) {
    case RecordNavigator::First:
        records.moveFirst();
        break;
    case RecordNavigator::Previous:
        records.movePrevious();
        if (records.bof())
            records.moveFirst();
        break;
    case RecordNavigator::Next:
        records.moveNext();
        if (records.eof())
            records.moveLast();
        break;
    // Last comes here, as does any value outside the enum.
    default:
        records.moveLast();
        break;
    }
}

} // namespace ScheduleRules
