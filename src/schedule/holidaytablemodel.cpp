/*
 * Lets the grid read and edit the holidays in a record set without copying them: the model keeps
 * only a row count and asks the set for each cell. That count is refreshed by reload(), so it has
 * to be called whenever rows come or go. Writing goes through the set's single current row, so
 * setData() moves there first and leaves the change pending; FormHolidays::storeEdit() stores it
 * later.
 */
#include "schedule/holidaytablemodel.h"

#include "schedule/datagrid.h"
#include "schedule/griddelegate.h"
#include "holidaydata/holiday.h"
#include "holidaydata/recordset/recordset.h"
#include "platform/datetime/datetext.h"

#include <QDate>
#include <QLocale>

namespace {

// In the order of the Column enum, since headerData() indexes by section. The marked context is
// the class name, which is where tr() looks the texts up.
const char *const Captions[] = {QT_TRANSLATE_NOOP("HolidayTableModel", "Description"),
                                QT_TRANSLATE_NOOP("HolidayTableModel", "Day"),
                                QT_TRANSLATE_NOOP("HolidayTableModel", "Date"),
                                QT_TRANSLATE_NOOP("HolidayTableModel", "Day Off"),
                                QT_TRANSLATE_NOOP("HolidayTableModel", "Recurring"),
                                QT_TRANSLATE_NOOP("HolidayTableModel", "MM-DD")};

} // namespace

HolidayTableModel::HolidayTableModel(RecordSet *records, QObject *parent)
    : QAbstractTableModel(parent)
    , m_records(records)
    , m_rows(records ? records->recordCount() : 0)
{}

QString HolidayTableModel::fieldOf(int column)
{
    // Day and Date read the same field and differ only in how data() shows it. An unknown column
    // gives an empty name.
    switch (column) {
    case ColDescription:
        return HolidayFields::Description;
    case ColDay:
    case ColDate:
        return HolidayFields::Date;
    case ColDayOff:
        return HolidayFields::DayOff;
    case ColRecurring:
        return HolidayFields::Recurring;
    case ColMonthDay:
        return HolidayFields::MonthDay;
    default:
        return QString();
    }
}

int HolidayTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int HolidayTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HolidayTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_records || index.row() >= m_rows || index.column() >= ColumnCount)
        return QVariant();
    const int column = index.column();
    if (role == DataGrid::KindRole) {
        switch (column) {
        case ColDay:
        case ColDate:
        case ColMonthDay:
            return int(DataGrid::DateKind);
        case ColDayOff:
        case ColRecurring:
            return int(DataGrid::FlagKind);
        default:
            return int(DataGrid::TextKind);
        }
    }
    // A screen reader hears what the grid shows, not the stored value.
    if (role == Qt::AccessibleTextRole)
        return GridDelegate::CellText(data(index, Qt::DisplayRole));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // The current row shows its pending edit.
    const int row = index.row();
    const QVariant value = row == m_records->absolutePosition() ? m_records->field(fieldOf(column))
                                                                : m_records->fieldAt(row, fieldOf(column));
    // Only the display turns into a weekday: for 4 July 1994 the cell shows Monday, while EditRole
    // still gives the date. A null date leaves the cell blank.
    if (column == ColDay && role == Qt::DisplayRole)
        return value.isNull() ? QVariant() : QVariant(DateText::weekdayName(value.toDate()));
    return value;
}

QVariant HolidayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount) {
        // The untranslated caption, so a column can be found by name in any language.
        if (role == DataGrid::ColumnNameRole)
            return QString::fromLatin1(Captions[section]);
        if (role == Qt::DisplayRole)
            return tr(Captions[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HolidayTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Day and MM-DD are read from Date and kept in step with it.
    if (index.isValid() && index.column() != ColDay && index.column() != ColMonthDay)
        f |= Qt::ItemIsEditable;
    return f;
}

bool HolidayTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_records || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.row() != m_records->absolutePosition())
        m_records->moveTo(index.row());
    // The move can fail; writing on would then change another holiday.
    if (index.row() != m_records->absolutePosition())
        return false;
    // A second cell changed in the same row joins the edit already open.
    if (m_records->editMode() == RecordSet::EditNone)
        m_records->edit();
    m_records->setField(fieldOf(index.column()), value);
    // The whole row is announced, as a new Date also changes Day and MM-DD.
    rowUpdated(index.row());
    return true;
}

void HolidayTableModel::reload()
{
    // The count may change only between these two calls. A reset also clears the view's current
    // cell, which is why FormHolidays calls SyncGridToRecords() after it.
    beginResetModel();
    m_rows = m_records ? m_records->recordCount() : 0;
    endResetModel();
}

void HolidayTableModel::rowUpdated(int row)
{
    // A set without a current row can pass a negative position; nothing is announced then.
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
