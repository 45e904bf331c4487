#pragma once

#include "holidaydata/recordset/criterion.h"
#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/recordset/recordsetwrites.h"
#include "holidaydata/ordering/keyedselection.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class DatabaseEngine;
class QSqlQuery;
class RecordSetChanges;
class RecordSetKeys;

// The data source of a window over the table Holidays: a database name, a
// record source (a query text of HolidayQueries, or the bare table name) and the
// rows it selected, with a current row.
//
// Each record set has a connection of its own, opened at the first refresh. A
// refresh ends its read at once, so that the next refresh sees what other
// programs have written since. A query that selects whole holidays (the
// schedule's) is read as its Counters only, and the rows are fetched a block at
// a time when they are first asked for and kept in a small cache; any other
// source, and the bare table name, is read whole. A row that another program
// deleted in between reads as its Counter with empty fields. Writes go straight to the table in a write
// transaction; the rows read so far follow them (a new row is added at the end,
// as a fresh query would not show it). No operation shows anything: each result
// says what went wrong.
class RecordSetListener;

class RecordSet : public QObject
{
    Q_OBJECT

public:
    // Values of editMode(): 0 is no edit in progress.
    enum EditMode { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    explicit RecordSet(QObject *parent = nullptr);
    RecordSet(const DatabaseEngine &engine, QObject *parent = nullptr);
    ~RecordSet() override;

    // Set once before the first refresh; a new name closes the connection.
    void setDatabaseName(const QString &path);
    [[nodiscard]] QString databaseName() const { return m_databaseName; }
    // A query text, or the bare table name. Values, when given, are bound to the
    // text's ? placeholders in order (in stored form); the statement is then
    // prepared once and kept while the text stays the same.
    void setRecordSource(const QString &source, const QVariantList &values = {});
    [[nodiscard]] QString recordSource() const { return m_recordSource; }
    // Runs the record source. Afterwards the rows are exactly those of the query,
    // in its order, the first current; on failure the set is empty. `returnTo`:
    // the Counter the caller looks for next, found by the same read where an
    // order has to be ranked by a pass over the rows.
    DatabaseStatus refresh(std::optional<qint64> returnTo = std::nullopt);
    // The outcome of the last open, refresh or write.
    [[nodiscard]] const DatabaseStatus &status() const { return m_status; }
    // Whether the file may hold what this set has not read: another connection
    // (another program) has changed it, or the file under the name is no longer
    // the one opened, since the last call. Cheap: one pragma and one stat.
    [[nodiscard]] bool changedElsewhere();
    // Whether changedElsewhere can tell: the connection is open on a file and
    // knows the data version it compares with.
    [[nodiscard]] bool tracksChanges() const;
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const DatabaseEngine &engine() const { return m_engine; }

    [[nodiscard]] bool eof() const;
    [[nodiscard]] bool bof() const;
    [[nodiscard]] bool hasCurrentRow() const;
    // 0-based index of the current row, -1 when there is none.
    [[nodiscard]] int absolutePosition() const { return hasCurrentRow() ? m_position : -1; }
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();
    void moveTo(int row);
    // Zero exactly when the set is empty.
    [[nodiscard]] int recordCount() const;

    // The current row's value, the pending one while an edit or add is in
    // progress. Dates are QDate, an empty date a null QVariant; yes/no is bool.
    // Null also when there is no current row or no such field.
    [[nodiscard]] QVariant field(const QString &name) const;
    [[nodiscard]] QVariant fieldAt(int row, const QString &name) const;
    [[nodiscard]] std::optional<QDate> dateField(const QString &name) const;
    [[nodiscard]] std::optional<qint64> counter() const;
    [[nodiscard]] Holiday holiday() const;
    [[nodiscard]] Holiday holidayAt(int row) const;
    [[nodiscard]] const QStringList &fieldNames() const { return m_columns; }

    // Searches from the first row in the set's order; a found row becomes
    // current, otherwise the current row stays and noMatch() is true.
    bool findFirst(const Criterion &criterion);
    [[nodiscard]] bool noMatch() const { return m_noMatch; }

    // Gives the rows' memory back once their reader has taken what it needs;
    // the set is then empty, its connection and what it knows of changes stay.
    void releaseRows();

    // addNew or edit, then setField, then update stores the row. Leaving the
    // row (a move, find or refresh) stores a pending edit as well.
    void addNew();
    void edit();
    void setField(const QString &name, const QVariant &value);
    // `writeOver`: also where another user has changed the same fields since they
    // were read (ChangedSinceRead): the user chose to write over them.
    DatabaseStatus update(bool writeOver = false);
    DatabaseStatus updateWritingOver() { return update(true); }
    void cancelUpdate();
    [[nodiscard]] EditMode editMode() const { return m_editMode; }
    // Removes the current row from the table; the row after it becomes current
    // (the one before when it was the last).
    DatabaseStatus deleteRow();

    // On an engine that announces changes (a server): from the next open on,
    // listen on the set's own connection and say when another connection has
    // changed the table (changedByOthers), several changes close together once.
    void followChangesByOthers();
    // A window opened again and again (the schedule): its server connection is
    // kept open when the set ends, and taken over by the next such set of the
    // same database on the window thread, so that it opens without a new login.
    void keepServerConnection() { m_keepsConnection = true; }
    // Whether the open connection listens for them now.
    [[nodiscard]] bool listens() const;

signals:
    void currentRowChanged();
    // Another program changed the table (see followChangesByOthers).
    void changedByOthers();
    // A refresh found the server's connection lost and opened it again: what
    // others changed meanwhile was not announced.
    void connectionRemade();
    // The rows were read anew (refresh) or one was added or removed.
    void rowsChanged();

private:
    // Opens the connection; one whose file was replaced or removed since it was
    // opened is closed first (see fileIsTheOneOpened) and the name opened anew.
    DatabaseStatus ensureOpen();
    DatabaseStatus refreshOnce(std::optional<qint64> returnTo);
    void closeConnection();
    // The file under the name is still the one the connection opened.
    [[nodiscard]] bool fileIsTheOneOpened() const;
    // Before a write: the file it would go to is the one the rows came from.
    DatabaseStatus checkWriteTarget();
    void settle();
    int columnOf(const QString &name) const;
    void setPosition(int position);
    void storePending();
    DatabaseStatus insertPending();
    DatabaseStatus updatePending(bool writeOver);
    // A row written with the table's six fields when none were read before: the set now has them.
    void adoptColumns(const RecordSetWrites::Columns &columns);
    DatabaseStatus readKeys(const QString &sql, std::optional<qint64> returnTo);
    // Reads the rows of `sql` whole; `again`: the kept statement runs once more.
    void readPlain(const QString &sql, bool again);

    const DatabaseEngine &m_engine;
    QString m_connectionName;
    RecordSetListener *m_listener = nullptr;
    QString m_databaseName;
    QString m_recordSource;
    QVariantList m_values;
    std::unique_ptr<QSqlQuery> m_prepared;
    QString m_preparedText;
    bool m_open = false;
    // The connection open now was kept from another set: it may have been lost meanwhile.
    bool m_reused = false;
    bool m_keepsConnection = false;
    DatabaseStatus m_status;

    QStringList m_columns;
    QVector<HolidayFields::Kind> m_kinds;
    mutable QHash<QString, int> m_columnIndex;
    // The rows read, one after the other in a single block.
    struct Rows
    {
        int width = 0;
        std::vector<QVariant> cells;

        [[nodiscard]] size_t size() const { return width > 0 ? cells.size() / size_t(width) : 0; }
        [[nodiscard]] bool empty() const { return cells.empty(); }
        void clear() { cells.clear(); }
        [[nodiscard]] const QVariant &at(size_t row, int column) const
        {
            return cells[row * size_t(width) + size_t(column)];
        }
        void push_back(const QVector<QVariant> &row) { cells.insert(cells.end(), row.begin(), row.end()); }
        void assign(size_t row, const QVector<QVariant> &values)
        {
            std::copy(values.begin(), values.end(), cells.begin() + std::ptrdiff_t(row * size_t(width)));
        }
        void erase(size_t row)
        {
            const auto first = cells.begin() + std::ptrdiff_t(row * size_t(width));
            cells.erase(first, first + width);
        }
    };
    Rows m_rows;
    // The keyed form, for a selection of whole holidays.
    std::unique_ptr<RecordSetKeys> m_keyed;
    std::unique_ptr<RecordSetWrites> m_writes;
    std::unique_ptr<RecordSetChanges> m_changes;
    int m_position = -1;
    bool m_noMatch = false;

    EditMode m_editMode = EditNone;
    QHash<QString, QVariant> m_pending;
};
