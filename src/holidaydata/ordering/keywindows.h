#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/ordering/keyedselection.h"

#include <QCache>
#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

class DatabaseEngine;

// The Counters of a windowed selection, read a window at a time as they are
// asked for, over a connection of their own that holds one read snapshot (a
// WAL reader: writers go on) from open() until close(), so that the count and
// every window agree whatever other programs write meanwhile. A window in the
// back half is read from the end, so that no read walks more than half the
// selection; the rest are seeks.
class KeyWindows
{
public:
    // `shared`: the connection is the caller's, open already and used for its
    // writes too (a server's): it holds no snapshot and is never closed here.
    KeyWindows(const DatabaseEngine &engine, QString connectionName, bool shared = false);
    ~KeyWindows();
    KeyWindows(const KeyWindows &) = delete;
    KeyWindows &operator=(const KeyWindows &) = delete;

    // Opens the connection when needed and takes a new snapshot; the count
    // comes from a count query, or for a ranked selection from its first span,
    // read at once, around the row `pivot` when it is given.
    DatabaseStatus open(const QString &databaseName, const KeyedSelection &selection,
                        std::optional<qint64> pivot = std::nullopt);
    void close();

    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] bool ranked() const { return m_selection.ranked; }
    // The position of the row with this Counter (ranked selections only).
    [[nodiscard]] std::optional<int> positionOf(qint64 counter) const;
    // Keyset: the position of the row of the selection with this Counter, from
    // its sort key alone; nothing when it is not in the selection.
    [[nodiscard]] std::optional<int> placeOf(qint64 counter) const;
    // 0 when the window cannot be read.
    [[nodiscard]] qint64 keyAt(int position) const;
    // The position of the first row in order whose condition holds, leaving
    // out the given Counters; nothing when no row matches.
    [[nodiscard]] std::optional<int> findFirst(const QString &condition, const QVariantList &binds,
                                               const std::vector<qint64> &leftOut) const;

    // Keyset: the set's own writes, which no snapshot hides from the reads
    // that follow. The row at `position` was deleted: the rows after it move up.
    void removed(int position);
    // A row the set added, which it shows at the end: no window reads it.
    void leaveOut(qint64 counter);
    // A row the set changed: it stays at `position`, where it was read, and no
    // window reads it in the place its new values give it.
    void keep(int position, qint64 counter);

private:
    static constexpr int Window = 256;
    static constexpr int CachedWindows = 64;

    static constexpr size_t KeptSpans = 16;

    DatabaseStatus openKeyset();
    // findFirst among the rows the table gives in order, the kept ones left out.
    [[nodiscard]] std::optional<int> firstInOrder(const QString &condition, const QVariantList &binds,
                                                  const std::vector<qint64> &leftOut) const;
    DatabaseStatus readWindow(int window) const;
    // A ranked pass; false when it failed. `startsRead`: the snapshot's first read.
    bool readSpan(std::optional<qint64> pivot, int before, int after, bool startsRead = false) const;
    [[nodiscard]] std::optional<qint64> spanKeyAt(int position) const;
    // Window `window` by seeks from a row whose place, Counter and term values
    // are known (in it or next to it), rather than an OFFSET walk.
    void fillFrom(int window, int position, qint64 key, const QVariantList &termValues) const;
    // Keyset: window `window` from the edge of a neighbour already read; false when none is.
    bool extendFromNeighbour(int window) const;
    [[nodiscard]] std::optional<QVariantList> termValuesOf(qint64 key) const;
    // The rows before a row of these term values, counted.
    [[nodiscard]] std::optional<int> rowsBefore(const QVariantList &termValues) const;
    // The Counter of the row kept at `position`, or nullptr.
    [[nodiscard]] const qint64 *keptAt(int position) const;
    // The first position from `at` on (by `step`) that holds no kept row.
    [[nodiscard]] int pastKept(int at, int step) const;
    // Window rows from `first` on: the kept ones in their places, `others` around them.
    [[nodiscard]] std::vector<qint64> *withKept(int first, int last, const std::vector<qint64> &others) const;

    const DatabaseEngine &m_engine;
    QString m_connectionName;
    bool m_open = false;
    bool m_shared = false;
    KeyedSelection m_selection;
    // The selection's own condition, and the rows the set added since open().
    QString m_where;
    std::vector<qint64> m_leftOut;
    // The rows the set changed since, by position (ascending), with their Counters.
    std::vector<std::pair<int, qint64>> m_kept;
    int m_count = 0;
    mutable QCache<int, std::vector<qint64>> m_windows{CachedWindows};
    // Ranked: the spans found by passes, the latest last.
    mutable std::vector<KeyedSpan> m_spans;
};
