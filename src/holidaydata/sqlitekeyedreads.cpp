// The engine's part in the schedule's keyed reads: the order a selection is
// read in, with the description keys stored beside the table or sorted in memory.

#include "holidaydata/sqliteengine.h"

#include "holidaydata/memorysort.h"
#include "holidaydata/rankedpass.h"
#include "holidaydata/sqlitecollation.h"
#include "holidaydata/sqliteschema.h"
#include "holidaydata/sqlitesortkeyfill.h"
#include "platform/logging/logcategories.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <unicode/ucol.h>

namespace {

using SqliteCollation::handleOf;
using SqliteCollation::openCollator;
using SqliteSchema::scalar;

} // namespace

// A fill of up to this many keys, the limit itself included, is done within the read; one more and
// fillSortKeys answers Later.
int SqliteEngine::InlineKeyLimit = 20000;
// Parses the selection, picks a source for the description keys and rewrites the sort terms to use
// it, then decides from the rewritten terms how rows can be read. A selection that does not parse
// comes back empty, before the database is touched.
std::optional<KeyedSelection> SqliteEngine::keyedSelection(QSqlDatabase &db, const QString &selection) const
{
    std::optional<KeyedSelection> keyed = KeyedSelection::parse(selection);
    if (!keyed)
        return keyed;
    const QString collated = HolidayFields::Description + QStringLiteral(" COLLATE ") + TextCollation;
    // Text sorts by its stored key where the order meets many ties of it: at
    // its head, or after a yes/no field. After a date the ties are few, and
    // the collation sorts them as SQLite reads the date's index.
    bool keysWanted = false;
    for (int i = 0; i < keyed->terms.size(); ++i) {
        const QString &expression = keyed->terms[i].expression;
        const bool afterDate = i > 0
            && (keyed->terms[i - 1].expression == HolidayFields::Date
                || keyed->terms[i - 1].expression == HolidayFields::MonthDay);
        if (expression == collated && !afterDate)
            keysWanted = true;
    }
    // The fill runs only for an order that wants keys. Failed stands also for "not wanted" and "no
    // key functions", so neither the join nor keysMissing follows from those cases.
    const KeyFill fill = keysWanted && !SqliteCollation::sortKeysMissing() ? fillSortKeys(db) : KeyFill::Failed;
    const bool stored = fill == KeyFill::Stored;
    keyed->keysMissing = fill == KeyFill::Later;
    if (stored) {
        keyed->from += QStringLiteral(" JOIN HolidaySortKeys ON Holiday = Counter");
        // The triggers keep one key for every row but those still marked.
        keyed->leftOut = QStringLiteral("Counter IN (SELECT Holiday FROM HolidaySortPending)");
        // The first term can never follow a date, so when it is the collated description it is
        // certain to become SortKey below.
        if (keyed->terms.first().expression == collated)
            keyed->leadTable = QStringLiteral("HolidaySortKeys");
    }
    // Rewriting in place does not disturb the look back at the previous term: date expressions are
    // never replaced, so afterDate comes out as in the first loop.
    for (int i = 0; i < keyed->terms.size(); ++i) {
        QString &expression = keyed->terms[i].expression;
        const bool afterDate = i > 0
            && (keyed->terms[i - 1].expression == HolidayFields::Date
                || keyed->terms[i - 1].expression == HolidayFields::MonthDay);
        // Without stored keys the term becomes a call that makes the key for each row. rankedSpan
        // and sortedCounters recognise such a term by this exact text, so the three places must
        // change together.
        if (expression == collated && !afterDate && keysWanted && !SqliteCollation::sortKeysMissing())
            expression = stored ? QStringLiteral("SortKey") : QStringLiteral("LocaleKey(Description)");
    }
    QVariant mode;
    const bool wal = scalar(*this, db, QStringLiteral("PRAGMA journal_mode"), &mode)
        && mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
    // Read after the rewriting: a lead of SortKey means that the keys are stored, while
    // LocaleKey(Description) does not match and leaves the selection unwindowed here.
    const QString &lead = keyed->terms.first().expression;
    // A snapshot held open in another journal mode would keep writers out.
    keyed->windowed = wal
        && (lead == HolidayFields::Date || lead == HolidayFields::MonthDay || lead == QStringLiteral("SortKey"));
    if (wal && keyed->keysMissing) {
        // Only what the screen shows is ranked before it; the keys are made meanwhile.
        bool plain = true;
        // A COLLATE still present, such as on a description right after a date, rules ranking out:
        // the pass is told only whether a term is the collated description, not the name of a
        // collation.
        for (const KeyedSelection::Term &term : std::as_const(keyed->terms))
            plain = plain && !term.expression.contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive);
        if (plain) {
            keyed->windowed = true;
            keyed->ranked = true;
            // sortedCounters returns early for a windowed selection and so does not start the
            // fill; it has to be started here.
            SortKeyFill::start(db.databaseName());
        }
    }
    return keyed;
}

// Reads the rows around the pivot for a selection that keyedSelection marked as ranked. Nothing is
// returned when it is not ranked, or when the handle or the collator cannot be had.
std::optional<KeyedSpan> SqliteEngine::rankedSpan(QSqlDatabase &db, const KeyedSelection &selection,
                                                  std::optional<qint64> pivot, int before, int after) const
{
    sqlite3 *handle = handleOf(db);
    if (!selection.ranked || !handle)
        return std::nullopt;
    const QString keyed = QStringLiteral("LocaleKey(Description)");
    // Counter is column 0, so the term at index i is read from column i + 1. Columns and terms
    // must grow in step.
    QStringList columns{HolidayFields::Counter};
    std::vector<RankedPass::Term> terms;
    for (const KeyedSelection::Term &term : selection.terms) {
        const bool collated = term.expression == keyed;
        // A collated term reads the plain description and leaves the ordering to the collator, so
        // that no key is made in SQL for each row.
        columns << (collated ? HolidayFields::Description : term.expression);
        terms.push_back({collated, term.descending});
    }
    UCollator *collator = openCollator();
    if (!collator)
        return std::nullopt;
    const QString head = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + selection.from;
    // The brackets matter for the pivot: with "a OR b" as the condition, an added "AND Counter =
    // ?" would otherwise bind to b alone.
    const QString where = selection.where.isEmpty() ? QString() : QLatin1Char('(') + selection.where + QLatin1Char(')');
    const QString select = head + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    const QString pivotSelect = head + QStringLiteral(" WHERE ")
        + (where.isEmpty() ? QString() : where + QStringLiteral(" AND ")) + HolidayFields::Counter
        + QStringLiteral(" = ?");
    std::optional<KeyedSpan> span = RankedPass::around(handle, select.toUtf8(), pivotSelect.toUtf8(), terms, collator,
                                                       pivot, before, after, after);
    ucol_close(collator);
    return span;
}

// Brings the stored keys up to date if that is a small job. Stored means every key can be used
// now, Later that too many are missing, Failed that the state could not be read or the keys not
// written.
SqliteEngine::KeyFill SqliteEngine::fillSortKeys(QSqlDatabase &db) const
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The counts stop past the inline limit: only "few or many" matters.
    if (!query.exec(QStringLiteral("SELECT (SELECT Collator FROM HolidaySortKeyInfo) IS LocaleKeyName(), "
                                   "(SELECT count(*) FROM (SELECT 1 FROM HolidaySortPending LIMIT %1)), "
                                   "(SELECT count(*) FROM (SELECT 1 FROM Holidays LIMIT %1))")
                        .arg(InlineKeyLimit + 1))
        || !query.next())
        return KeyFill::Failed;
    const bool sameCollator = query.value(0).toBool();
    const int pending = query.value(1).toInt();
    const int rows = query.value(2).toInt();
    // Ends the reading statement before the fill works on the same connection.
    query.finish();
    if (sameCollator && pending == 0)
        return KeyFill::Stored;
    // Many keys to make: they are made off the screen, after this sort.
    if ((sameCollator ? pending : rows) > InlineKeyLimit)
        return KeyFill::Later;
    sqlite3 *handle = handleOf(db);
    // An empty text is success, so a missing handle has to supply a text of its own.
    const QByteArray failure = handle ? SortKeyFill::fill(handle) : QByteArray("no SQLite handle");
    if (!failure.isEmpty())
        qCWarning(lcDatabase) << "the description keys cannot be stored:" << failure;
    return failure.isEmpty() ? KeyFill::Stored : KeyFill::Failed;
}

// Sorts the whole selection in memory while the stored keys are missing, and gives the counters in
// that order. An empty result means that no such sort was made.
std::optional<std::vector<qint64>> SqliteEngine::sortedCounters(QSqlDatabase &db, const KeyedSelection &selection) const
{
    if (!selection.keysMissing || selection.windowed)
        return std::nullopt;
    const QString keyed = QStringLiteral("LocaleKey(Description)");
    QStringList columns{HolidayFields::Counter};
    std::vector<MemorySort::Term> terms;
    bool plain = true;
    // Stops before the last term, which MemorySort is not given; rankedSpan passes all of them.
    for (int i = 0; i + 1 < selection.terms.size(); ++i) {
        const KeyedSelection::Term &term = selection.terms[i];
        const bool collated = term.expression == keyed;
        plain = plain && (collated || !term.expression.contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
        columns << (collated ? HolidayFields::Description : term.expression);
        terms.push_back({collated, term.descending});
    }
    std::optional<std::vector<qint64>> sorted;
    sqlite3 *handle = handleOf(db);
    // A remaining COLLATE or a missing handle leaves the collator null, which skips the sort and
    // keeps the result empty.
    UCollator *collator = plain && handle ? openCollator() : nullptr;
    if (collator) {
        const QString select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + selection.from + (selection.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.where);
        sorted = MemorySort::counters(handle, select.toUtf8(), terms, collator);
        ucol_close(collator);
    }
    // Reached also when no sort was made, so the keys get stored for later reads either way.
    SortKeyFill::start(db.databaseName());
    return sorted;
}
