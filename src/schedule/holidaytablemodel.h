#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class RecordSet;

// The grid's view of the schedule's record set: one row per holiday, in the
// set's order, with the columns Description, Day, Date, Day Off, Recurring and
// MM-DD. It holds no rows of its own; every cell is read from the set when
// the grid draws it. Edits go into the set's current row as a pending edit.
class HolidayTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColDescription = 0, ColDay, ColDate, ColDayOff, ColRecurring, ColMonthDay, ColumnCount };

    explicit HolidayTableModel(RecordSet *records, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The field a column shows.
    [[nodiscard]] static QString fieldOf(int column);

    // The set's rows were read anew, or rows were added or removed.
    void reload();
    // The cells of one row changed.
    void rowUpdated(int row);

private:
    QPointer<RecordSet> m_records;
    int m_rows = 0;
};
