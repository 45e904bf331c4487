#pragma once

#include <QSize>

#include <array>

class DataGrid;
class HolidayTableModel;
class QWidget;
class RecordNavigator;
class SSCommand;
class SSPanel;

// The schedule window's controls: the grid of holidays in its panel, the record
// navigator in its own and the four command buttons, made on the window's
// surface, the grid's columns fitted to their texts, all laid out from the design.
class ScheduleControls
{
public:
    // The controls belong to `surface`; the grid shows `model`.
    ScheduleControls(QWidget *surface, HolidayTableModel *model);

    [[nodiscard]] SSPanel *panelForGrid() const { return m_panelForGrid; }
    [[nodiscard]] DataGrid *grid() const { return m_grid; }
    [[nodiscard]] SSPanel *panelForDataControl() const { return m_panelForDataControl; }
    [[nodiscard]] RecordNavigator *dataControl() const { return m_dataControl; }
    [[nodiscard]] SSPanel *panelForCommands() const { return m_panelForCommands; }
    [[nodiscard]] SSCommand *command(int index) const { return m_commands[size_t(index)]; }

    // Each column but the description as wide as its widest text.
    void fitColumns() const;
    // The window inside's width in pixels that shows every column whole.
    [[nodiscard]] int neededWidth() const;
    // `surface`: the window inside's size in pixels.
    void layOut(const QSize &surface, bool maximized) const;

private:
    HolidayTableModel *m_model;
    SSPanel *m_panelForGrid = nullptr;
    DataGrid *m_grid = nullptr;
    SSPanel *m_panelForDataControl = nullptr;
    RecordNavigator *m_dataControl = nullptr;
    SSPanel *m_panelForCommands = nullptr;
    std::array<SSCommand *, 4> m_commands{};
};
