#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class RecordSet;

struct HolidaysWindowState;

// The holiday schedule's window rules, free of widgets. Lengths in twips.
namespace ScheduleRules {

constexpr int FactoryWidth = 8200;
constexpr int FactoryHeight = 6800;
constexpr int CommandPanelHeight = 735;
constexpr int ButtonWidth = 1100;
constexpr int ButtonHeight = 495;
constexpr int ButtonTop = 120;

// A saved place is bad when any part of it lies off the screen.
[[nodiscard]] bool IsBadPlace(const HolidaysWindowState &state, QSize screen);

// Where the factory-size window goes: centred across, a little above the middle.
[[nodiscard]] QPoint FactoryPlace(QSize screen);

// The least a window may be: half the screen's width, the screen's height / 1.8.
[[nodiscard]] QSize MinimumSize(QSize screen);
// The size a window of `current` size snaps to; the same size when it is large enough.
[[nodiscard]] QSize SnapToMinimum(QSize current, QSize screen);

struct Panels
{
    QRect grid;
    QRect dataControl;
    QRect commands;
    // Lefts of Add, Delete, Close and Help in the command panel, and their size.
    QSize button;
    int add = 0;
    int del = 0;
    int close = 0;
    int help = 0;
};

// The panels and the four centred buttons for a window of the given inner size;
// buttons whose captions need more than the design's size (`textRoom`) take it,
// and the command panel grows with them.
[[nodiscard]] Panels LayoutPanels(QSize inner, int dataControlHeight, bool maximized, QSize textRoom = QSize());

// The record navigator's caption for the current row.
[[nodiscard]] QString DataCaption(bool rowsPresent, const QString &description, const std::optional<QDate> &date);
[[nodiscard]] QString NoMoreRecords();

// Said when an edit finds its holiday deleted by another program; `caption` is
// the navigator's, which begins with a blank (" Boxing Day, 1994").
[[nodiscard]] QString HolidayGoneMessage(const QString &caption);
// Asked when another user stored the same fields of the holiday since it was read.
[[nodiscard]] QString ChangedSinceReadMessage(const QString &caption);
[[nodiscard]] QString HolidayGoneTitle();

// The Select menu's year and month items, from the calendar's date.
[[nodiscard]] QString YearCaption(const QDate &date);
[[nodiscard]] QString MonthCaption(const QDate &date);

// The direction item's caption names the direction a click switches to.
[[nodiscard]] QString DirectionCaption(bool descending);

// What a button of the record navigator does (a RecordNavigator::Move): a step
// past either end stays on the first or the last row.
void Navigate(RecordSet &records, int move);

} // namespace ScheduleRules
