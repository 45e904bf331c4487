#pragma once

#include <QColor>
#include <QTableView>

#include <functional>
#include <set>

class QVariant;

// The grid of the schedule: a table view bound to a model of ours, with the
// grid kit's two cell-style colours and the cell states drawn in them, an
// append request when the user moves down past the last row, and a check
// before every cell edit is stored.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    // Flags of a cell's state; a state is any combination of them.
    enum CellFlag { Selected = 1, CurrentCell = 2, CurrentRow = 4, Editing = 8 };
    // The model tells the grid what a column holds under this role.
    static constexpr int KindRole = Qt::UserRole + 1;
    // A column's name in the header, the same in every language; its caption is translated.
    static constexpr int ColumnNameRole = Qt::UserRole + 2;
    enum Kind { TextKind = 0, DateKind = 1, FlagKind = 2 };

    explicit DataGrid(QWidget *parent = nullptr);

    // The number of columns and a column's name, counted from 1 in display order.
    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int number) const;
    // The model column shown at display number (from 1); -1 when there is none.
    [[nodiscard]] int modelColumn(int number) const;
    [[nodiscard]] int displayNumber(int modelColumn) const;

    // The style colours (stored form, &H00BBGGRR or system colours).
    void setStyleColors(quint32 foreColor, quint32 backColor);
    [[nodiscard]] quint32 styleForeColor() const { return m_styleFore; }
    [[nodiscard]] quint32 styleBackColor() const { return m_styleBack; }
    // The cell-state selector: cells in this state are drawn in the style colours.
    void setStyledState(int state);
    [[nodiscard]] bool isStyledState(int state) const { return m_styledStates.count(state) != 0; }
    [[nodiscard]] int cellState(const QModelIndex &index) const;

    // Asked before an edit is stored, with the column's display number and the
    // text as typed; false cancels the edit and the cell keeps its value.
    std::function<bool(int column, const QString &text)> beforeColEdit;
    // Stores an edit (its text, and the value read from it) through beforeColEdit;
    // true when it was stored.
    bool storeEdit(const QModelIndex &index, const QString &text, const QVariant &value);

signals:
    void appendRequested();
    // The current row changed (by the user or by the program).
    void rowChanged(int row);
    void afterColEdit(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Tab in a cell's editor stores the edit and leaves the grid, as Tab on the grid does.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    quint32 m_styleFore = 0;
    quint32 m_styleBack = 0;
    std::set<int> m_styledStates;
};

// The first column, counted from 1 in display order, whose name is `name`; 0 when none is.
[[nodiscard]] int FindGridColumn(const DataGrid *grid, const QString &name);

// Gives the grid its two style colours and draws every selected cell in them,
// whatever other state it is in.
void StyleGrid(DataGrid *grid, quint32 colour1, quint32 colour2);
