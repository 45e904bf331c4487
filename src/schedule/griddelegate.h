#pragma once

#include <QStyledItemDelegate>

class DataGrid;

// Draws and edits the grid's cells: dates are shown and read through the
// program's date texts, yes/no values as "Yes" and "No", and cells in a styled
// state take the grid's style colours. Edits go through the grid's check.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(DataGrid *grid);

    [[nodiscard]] QString displayText(const QVariant &value, const QLocale &locale) const override;
    // A cell's value as the grid shows it: a date in the short form, a flag as Yes or No.
    [[nodiscard]] static QString CellText(const QVariant &value, const QLocale &locale = QLocale());
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    DataGrid *m_grid;
};
