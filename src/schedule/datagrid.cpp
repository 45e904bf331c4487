/*
 * Extends a table view with column numbers that start at 1 and follow the display order, cell
 * states that decide the colours, and a guarded way to store edits. An edit goes through
 * storeEdit, which asks the owner's hook, writes to the model and then announces the column. Down
 * past the last row and Tab in an editor are turned into requests to the outside: a signal for a
 * new row, a step to the next control.
 */
#include "schedule/datagrid.h"

#include <QHeaderView>
#include <QKeyEvent>

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
    // Tab leaves the grid for the next control; the arrow keys move inside it.
    setTabKeyNavigation(false);
}

int DataGrid::columnCount() const
{
    return model() ? model()->columnCount() : 0;
}

int DataGrid::modelColumn(int number) const
{
    // Display numbers and model columns differ once columns are moved: with model columns shown in
    // the order 2, 0, 1, number 1 gives column 2, and displayNumber(2) gives 1 again.
    if (number < 1 || number > columnCount())
        return -1;
    return horizontalHeader()->logicalIndex(number - 1);
}

int DataGrid::displayNumber(int column) const
{
    const int visual = horizontalHeader()->visualIndex(column);
    return visual < 0 ? 0 : visual + 1;
}

QString DataGrid::columnName(int number) const
{
    const int column = modelColumn(number);
    if (column < 0)
        return QString();
    // A model that gives no untranslated name is asked for the visible caption.
    const QVariant name = model()->headerData(column, Qt::Horizontal, ColumnNameRole);
    return (name.isValid() ? name : model()->headerData(column, Qt::Horizontal, Qt::DisplayRole)).toString();
}

void DataGrid::setStyleColors(quint32 foreColor, quint32 backColor)
{
    m_styleFore = foreColor;
    m_styleBack = backColor;
    viewport()->update();
}

void DataGrid::setStyledState(int state)
{
    m_styledStates.insert(state);
    viewport()->update();
}

int DataGrid::cellState(const QModelIndex &index) const
{
    int state = 0;
    if (selectionModel() && selectionModel()->isSelected(index))
        state |= Selected;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == index.row()) {
        state |= CurrentRow;
        if (current.column() == index.column())
            state |= CurrentCell;
    }
    // Editing is a state of the whole view, so it counts for the current cell alone; that cell,
    // selected and in its editor, has 1 + 4 + 2 + 8 = 15.
    if (state & CurrentCell && QAbstractItemView::state() == QAbstractItemView::EditingState)
        state |= Editing;
    return state;
}

bool DataGrid::storeEdit(const QModelIndex &index, const QString &text, const QVariant &value)
{
    const int number = displayNumber(index.column());
    // A refusal comes before the model is touched; without a hook the edit goes on.
    if (beforeColEdit && !beforeColEdit(number, text))
        return false;
    if (!model()->setData(index, value, Qt::EditRole))
        return false;
    emit afterColEdit(number);
    return true;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // The keypad's arrow carries a modifier of its own, which must not hide the key.
    const bool down = event->key() == Qt::Key_Down && !(event->modifiers() & ~Qt::KeypadModifier);
    if (down && model() && state() != QAbstractItemView::EditingState) {
        const int rows = model()->rowCount();
        if (rows == 0 || currentIndex().row() == rows - 1) {
            emit appendRequested();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if (!next && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Passed on, the hint would make the base class open the neighbouring cell's editor.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    focusNextPrevChild(next);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row())
        emit rowChanged(current.row());
}

int FindGridColumn(const DataGrid *grid, const QString &name)
{
    const int count = grid->columnCount();
    for (int number = 1; number <= count; ++number) {
        if (grid->columnName(number) == name)
            return number;
    }
    return 0;
}

void StyleGrid(DataGrid *grid, quint32 colour1, quint32 colour2)
{
    grid->setStyleColors(colour1, colour2);
    // The selected flag with every combination of the other three.
    for (int state : {1, 9, 5, 13, 3, 11, 7, 15})
        grid->setStyledState(state);
}
