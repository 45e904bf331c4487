#pragma once

#include "calendar/month/monthcells.h"

#include <QSize>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

class DayBox;
class SkipImage;
class SSPanel;
class QWidget;

// The controls of the calendar window: the month and year panels with their
// skip buttons, the weekday headings, the day cells and the "..." button. They
// are laid out from the design's templates and show a month as MonthCells say;
// only the cells that differ from those drawn last are touched.
class CalendarWidgets
{
public:
    // The controls are made as children of `window`.
    explicit CalendarWidgets(QWidget *window);

    // Before LayoutHeader: a column of week numbers left of the grid (after
    // BuildGrid, LayoutHeader and PlaceGrid lay the window out again).
    void setWeekColumn(bool on);
    [[nodiscard]] bool hasWeekColumn() const { return m_weekColumn; }
    // The header's panels and skip images across the window's inner width
    // (right of the week column, if there is one).
    void LayoutHeader();
    // The weekday headings, the day cells and the week numbers below the header.
    void BuildGrid();
    // Places them below the header where it stands.
    void PlaceGrid();
    // The headings and their spoken names from this weekday on.
    void ShowHeadings(Qt::DayOfWeek firstDay);
    // The week numbers of the rows; 0 leaves a row's number empty.
    void ShowWeekNumbers(const std::array<int, 7> &numbers);
    void ShowCaptions(const QString &month, const QString &year);
    void draw(const MonthCells &cells);
    [[nodiscard]] const MonthCells &drawn() const { return m_drawn; }

    // The skip images' size in twips, which the window's size depends on.
    [[nodiscard]] static QSize skipImageTwips();
    // The longest month name of the locale and any year, in the header's font
    // with the panel's margins, in twips.
    [[nodiscard]] QSize widestCaption() const;
    void setPanelHeight(int twips);

    [[nodiscard]] DayBox *dayBox(int index) const { return m_dayBoxes.value(index); }
    [[nodiscard]] DayBox *dayName(int index) const { return m_dayNames.value(index); }
    // Row 1..6's week number, 0 the column's heading; null without the column.
    [[nodiscard]] DayBox *weekNumber(int row) const { return m_weekColumn ? m_weekNumbers.value(row) : nullptr; }
    [[nodiscard]] SSPanel *dotButton() const { return m_dotButton; }
    [[nodiscard]] SkipImage *skipBackMonth() const { return m_skipBackMonth; }
    [[nodiscard]] SkipImage *skipForwardMonth() const { return m_skipForwardMonth; }
    [[nodiscard]] SkipImage *skipBackYear() const { return m_skipBackYear; }
    [[nodiscard]] SkipImage *skipForwardYear() const { return m_skipForwardYear; }

private:
    void createPanels();
    void createTemplates();
    DayBox *copyOfTemplate(DayBox *templ, int index);
    void drawCell(int index, const DayCell &now, const DayCell *before);
    void PlaceDotButton();

    QWidget *m_window;
    SSPanel *m_panelMonth = nullptr;
    SSPanel *m_panelYear = nullptr;
    SkipImage *m_skipBackMonth = nullptr;
    SkipImage *m_skipForwardMonth = nullptr;
    SkipImage *m_skipBackYear = nullptr;
    SkipImage *m_skipForwardYear = nullptr;
    SSPanel *m_dotButton = nullptr;
    DayBox *m_dayBoxTemplate = nullptr;
    DayBox *m_dayNameTemplate = nullptr;
    QVector<DayBox *> m_dayBoxes;
    QVector<DayBox *> m_dayNames;
    QVector<DayBox *> m_weekNumbers;
    bool m_weekColumn = false;
    MonthCells m_drawn;
    bool m_drawnOnce = false;
};
