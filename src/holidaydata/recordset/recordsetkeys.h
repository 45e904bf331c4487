#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/ordering/keyedselection.h"
#include "holidaydata/recordset/criterion.h"

#include <QCache>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class DatabaseEngine;
class KeyWindows;

// The record set's keyed form: a selection of whole holidays read as its
// Counters (at once, or a window at a time through KeyWindows), the rows fetched
// a block at a time as they are shown and kept in a small cache, the search
// among them, and the rows the set's own writes added or removed since.
class RecordSetKeys
{
public:
    // `connectionName`: the record set's connection, opened by the set.
    RecordSetKeys(const DatabaseEngine &engine, const QString &connectionName);
    ~RecordSetKeys();
    RecordSetKeys(const RecordSetKeys &) = delete;
    RecordSetKeys &operator=(const RecordSetKeys &) = delete;

    // Whether `sql` selects whole holidays, each field once (asked of the
    // database once per text); its columns are then probedColumns().
    bool selectsHolidays(const QString &sql, const QVariantList &values);
    [[nodiscard]] const QStringList &probedColumns() const { return m_probedColumns; }
    // Reads the selection's Counters in order; the rows follow when asked for.
    DatabaseStatus read(const QString &databaseName, const QString &sql, const QVariantList &values,
                        std::optional<qint64> returnTo);
    // Forgets the rows read (a refresh); the probed text stays.
    void clear();
    // The set's connection closes: the windows' snapshot ends, texts are probed anew.
    void closeConnection();

    // Whether the last read was of this form.
    [[nodiscard]] bool active() const { return m_keyed; }
    [[nodiscard]] int count() const;
    [[nodiscard]] qint64 keyAt(int row) const;
    // The value in column `column` of probedColumns() at `row`; a row deleted
    // by another program since shows its Counter only.
    [[nodiscard]] QVariant valueAt(int row, int column) const;
    // The first row in the selection's order that meets `criterion`, whose
    // field is column `column` (-1: none).
    [[nodiscard]] std::optional<int> find(const Criterion &criterion, int column);

    // After the set's own writes: a new row is shown at the end, as a row added
    // since the read.
    void added(qint64 key, const QVector<QVariant> &row);
    void updated(int row, qint64 key, const QVector<QVariant> &values);
    void removed(int row, qint64 key);

private:
    void probeSource(const QString &sql, const QVariantList &values);
    const QVector<QVariant> *cachedRow(int row) const;
    void fetchBlock(int row) const;

    static constexpr int FetchBlock = 64;
    static constexpr int CachedRows = 1024;

    const DatabaseEngine &m_engine;
    // The set's own, which it renames when it takes over a kept server connection.
    const QString &m_connectionName;
    QStringList m_columns;
    QVector<HolidayFields::Kind> m_kinds;
    bool m_keyed = false;
    std::optional<KeyedSelection> m_selection;
    std::vector<qint64> m_keys;
    // Windowed: the Counters come from the windows' snapshot; the rows this set
    // removed from it since (positions in it, ascending, and their Counters)
    // and the rows it added, shown at the end.
    std::unique_ptr<KeyWindows> m_windows;
    bool m_windowed = false;
    std::vector<int> m_removed;
    std::vector<qint64> m_removedKeys;
    std::vector<qint64> m_appended;
    mutable QCache<qint64, QVector<QVariant>> m_cache{CachedRows};
    QString m_probedText;
    bool m_probedKeyed = false;
    bool m_keyReadsPrepared = false;
    QStringList m_probedColumns;
};
