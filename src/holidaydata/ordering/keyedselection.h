#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>
#include <vector>

// A schedule selection taken apart, so that the record set can read its
// Counters in windows (LIMIT and OFFSET, from either end), count it, and find
// the position of a row without reading the rows before it. The order is total:
// Counter breaks every tie, so that every read agrees on it.
struct KeyedSelection
{
    struct Term
    {
        QString expression; // SQL, with its COLLATE when it has one
        bool descending = false;
        // Written with NULLS FIRST / LAST: empty values first ascending, last
        // descending, on a server that would otherwise put them the other way.
        bool nullsPlaced = false;
    };

    QString from; // the table, or the table joined with what the order needs
    QString where; // the selection's condition; empty for all rows
    // When `from` joins a table that the order needs: the rows of the table it
    // leaves out (a condition), counted from the table alone; and a table that
    // holds the first term for each row of an unconditioned selection.
    QString leftOut;
    QString leadTable;
    QVector<Term> terms;
    // Each window can be read from an index without sorting the whole
    // selection; otherwise the Counters are read whole, once.
    bool windowed = false;
    // The order's text keys are not all stored yet: the engine sorts the
    // Counters itself (DatabaseEngine::sortedCounters), then has them made.
    bool keysMissing = false;
    // Windowed with keys missing: the windows the screen needs are found by a
    // pass over the rows (DatabaseEngine::rankedSpan); others by the order clause.
    bool ranked = false;
    // Windowed on a server: no snapshot is held, so every window next to one
    // already read is read from its edge by the sort key (a seek), never by an
    // OFFSET that would count the rows another user added or removed meanwhile.
    bool keyset = false;

    // Takes "Select * from Holidays [Where C] [Order by T, ...]" apart; any
    // other text gives nothing. Counter is added as the last term.
    [[nodiscard]] static std::optional<KeyedSelection> parse(const QString &selection);

    // The order clause (without "ORDER BY"); reversed, each term turns round.
    [[nodiscard]] QString order(bool reversed = false) const;
    // The Counters in order, with `extra` added to the condition.
    [[nodiscard]] QString keys(const QString &extra = QString()) const;
    [[nodiscard]] QString count() const;
    // The term values of one row of the selection (bound: its Counter).
    [[nodiscard]] QString termValues() const;
    // The rows ordered before (or after) a row whose term values are given, as
    // disjoint conditions, each an equal prefix and one term before (after) the
    // row's, so that each is a seek or a range of an index. Both lists run in
    // the set's order.
    struct Part
    {
        QString condition;
        QVariantList binds;
        bool leadOnly = false; // names the first term alone
    };
    [[nodiscard]] QVector<Part> before(const QVariantList &values) const;
    [[nodiscard]] QVector<Part> after(const QVariantList &values) const;
    // The first `?` Counters of the parts together, in the set's order (turned
    // round when `reversed`), in one statement: each part read by its own seek
    // with `LIMIT ?`, the few rows they give ordered once more. Binds: each
    // part's, its limit, then the limit of the whole.
    [[nodiscard]] QString nearest(const QVector<Part> &parts, bool reversed) const;
    // The number of rows before such a row: a sum of counts of its parts.
    [[nodiscard]] QString rowsBefore(const QVariantList &values, QVariantList &binds) const;
};

// Rows of a selection by rank: `counters` from rank `first` on, and the rank
// of the row they were found around (nothing when it is not in the selection).
struct KeyedSpan
{
    int first = 0;
    std::vector<qint64> counters;
    std::optional<int> pivotRank;
    std::vector<qint64> head; // the first rows from rank 0, when asked for and not among them
    std::vector<qint64> tail; // the last rows, up to rank rows - 1, when asked for and not among them
    int rows = 0; // in the selection, as the pass counted them
};
