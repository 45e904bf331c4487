#include "holidaydata/engines/sqlite/sqlitekeyedreads.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"

#include "holidaydata/ordering/memorysort.h"
#include "holidaydata/ordering/rankedpass.h"
#include "holidaydata/engines/sqlite/sqlitecollation.h"
#include "holidaydata/engines/sqlite/sqliteschema.h"
#include "holidaydata/ordering/sqlitesortkeyfill.h"
#include "holidaydata/ordering/usablecores.h"
#include "platform/logging/logcategories.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>

namespace {

using SqliteCollation::handleOf;
using SqliteCollation::openCollator;
using SqliteSchema::scalar;

enum class KeyFill { Stored, Later, Failed };

// Makes the keys of the rows that lack one (all of them under another
// collator), or leaves many of them for a thread of their own.
KeyFill fillSortKeys(QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The counts stop past the inline limit: only "few or many" matters.
    if (!query.exec(QStringLiteral("SELECT (SELECT Collator FROM HolidaySortKeyInfo) IS LocaleKeyName(), "
                                   "(SELECT count(*) FROM (SELECT 1 FROM HolidaySortPending LIMIT %1)), "
                                   "(SELECT count(*) FROM (SELECT 1 FROM Holidays LIMIT %1))")
                        .arg(SqliteEngine::InlineKeyLimit + 1))
        || !query.next())
        return KeyFill::Failed;
    const bool sameCollator = query.value(0).toBool();
    const int pending = query.value(1).toInt();
    const int rows = query.value(2).toInt();
    query.finish();
    if (sameCollator && pending == 0)
        return KeyFill::Stored;
    // Many keys to make: they are made off the screen, after this sort.
    if ((sameCollator ? pending : rows) > SqliteEngine::InlineKeyLimit)
        return KeyFill::Later;
    sqlite3 *handle = handleOf(db);
    const QByteArray failure = handle ? SortKeyFill::fill(handle) : QByteArray("no SQLite handle");
    if (!failure.isEmpty())
        qCWarning(lcDatabase) << "the description keys cannot be stored:" << failure;
    return failure.isEmpty() ? KeyFill::Stored : KeyFill::Failed;
}

// Readers that share `handle`'s snapshot, begun while no writer can commit: the
// write lock is held while `handle` and each of them take their snapshot.
// None (and `handle` reads alone) when the lock is not to be had at once.
std::vector<sqlite3 *> sharingReaders(sqlite3 *handle, size_t count)
{
    std::vector<sqlite3 *> readers;
    const char *file = sqlite3_db_filename(handle, "main");
    sqlite3 *lock = nullptr;
    if (!file || !*file || sqlite3_open_v2(file, &lock, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(lock);
        return readers;
    }
    const char *begin = "SELECT 1 FROM Holidays LIMIT 1";
    bool shared = sqlite3_exec(handle, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 0; shared && i < count; ++i) {
        sqlite3 *reader = nullptr;
        // Each is used by one thread at a time: no mutex around every column read.
        shared = sqlite3_open_v2(file, &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
            // A scan reads each page once: little cache.
            && sqlite3_exec(reader, "PRAGMA cache_size = -256; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_exec(reader, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (reader)
            readers.push_back(reader);
        if (!shared) {
            for (sqlite3 *opened : readers)
                sqlite3_close(opened);
            readers.clear();
        }
    }
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
    return readers;
}

} // namespace

namespace SqliteKeyedReads {

std::optional<KeyedSelection> keyedSelection(const SqliteEngine &engine, QSqlDatabase &db, const QString &selection)
{
    std::optional<KeyedSelection> keyed = KeyedSelection::parse(selection);
    if (!keyed)
        return keyed;
    const QString collated = HolidayFields::Description + QStringLiteral(" COLLATE ") + SqliteEngine::TextCollation;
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
    const KeyFill fill = keysWanted && !SqliteCollation::sortKeysMissing() ? fillSortKeys(db) : KeyFill::Failed;
    const bool stored = fill == KeyFill::Stored;
    keyed->keysMissing = fill == KeyFill::Later;
    if (stored) {
        keyed->from += QStringLiteral(" JOIN HolidaySortKeys ON Holiday = Counter");
        // The triggers keep one key for every row but those still marked.
        keyed->leftOut = QStringLiteral("Counter IN (SELECT Holiday FROM HolidaySortPending)");
        if (keyed->terms.first().expression == collated)
            keyed->leadTable = QStringLiteral("HolidaySortKeys");
    }
    for (int i = 0; i < keyed->terms.size(); ++i) {
        QString &expression = keyed->terms[i].expression;
        const bool afterDate = i > 0
            && (keyed->terms[i - 1].expression == HolidayFields::Date
                || keyed->terms[i - 1].expression == HolidayFields::MonthDay);
        if (expression == collated && !afterDate && keysWanted && !SqliteCollation::sortKeysMissing())
            expression = stored ? QStringLiteral("SortKey") : QStringLiteral("LocaleKey(Description)");
    }
    QVariant mode;
    const bool wal = scalar(engine, db, QStringLiteral("PRAGMA journal_mode"), &mode)
        && mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
    const QString &lead = keyed->terms.first().expression;
    // A snapshot held open in another journal mode would keep writers out.
    keyed->windowed = wal
        && (lead == HolidayFields::Date || lead == HolidayFields::MonthDay || lead == QStringLiteral("SortKey"));
    if (wal && keyed->keysMissing) {
        // Only what the screen shows is ranked before it; the keys are made meanwhile.
        bool plain = true;
        for (const KeyedSelection::Term &term : std::as_const(keyed->terms))
            plain = plain && !term.expression.contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive);
        if (plain) {
            keyed->windowed = true;
            keyed->ranked = true;
        }
    }
    return keyed;
}

std::optional<KeyedSpan> rankedSpan(QSqlDatabase &db, const KeyedSelection &selection, std::optional<qint64> pivot,
                                    int before, int after, bool startsRead)
{
    sqlite3 *handle = handleOf(db);
    if (!selection.ranked || !handle)
        return std::nullopt;
    const QString keyed = QStringLiteral("LocaleKey(Description)");
    QStringList columns{HolidayFields::Counter};
    std::vector<RankedPass::Term> terms;
    for (const KeyedSelection::Term &term : selection.terms) {
        // The pass ends every order by the Counter, ascending: not read twice.
        if (&term == &selection.terms.last() && term.expression == HolidayFields::Counter && !term.descending)
            break;
        const bool collated = term.expression == keyed;
        columns << (collated ? HolidayFields::Description : term.expression);
        terms.push_back({collated, term.descending});
    }
    UCollator *collator = openCollator();
    if (!collator)
        return std::nullopt;
    // The first pass of a snapshot reads on several connections, each a range of Counters.
    std::vector<sqlite3 *> readers{handle};
    if (startsRead) {
        const std::vector<sqlite3 *> more = sharingReaders(handle, std::clamp<size_t>(usableCores(), 1, 8) - 1);
        readers.insert(readers.end(), more.begin(), more.end());
    }
    const QString head = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + selection.from;
    QStringList conditions;
    if (!selection.where.isEmpty())
        conditions << QLatin1Char('(') + selection.where + QLatin1Char(')');
    QStringList ranged = conditions;
    ranged << QStringLiteral("Counter >= ?1 AND Counter <= ?2");
    const QString select = head + QStringLiteral(" WHERE ") + ranged.join(QStringLiteral(" AND "));
    conditions << HolidayFields::Counter + QStringLiteral(" = ?");
    const QString pivotSelect = head + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    std::optional<KeyedSpan> span = RankedPass::around(readers, select.toUtf8(), pivotSelect.toUtf8(), terms, collator,
                                                       pivot, before, after, after, startsRead ? after : 0);
    for (size_t i = 1; i < readers.size(); ++i)
        sqlite3_close(readers[i]);
    ucol_close(collator);
    // The keys are made while the rows are shown; their writes begin after the shared snapshot.
    SortKeyFill::start(db.databaseName());
    return span;
}

std::optional<std::vector<qint64>> sortedCounters(QSqlDatabase &db, const KeyedSelection &selection)
{
    if (!selection.keysMissing || selection.windowed)
        return std::nullopt;
    const QString keyed = QStringLiteral("LocaleKey(Description)");
    QStringList columns{HolidayFields::Counter};
    std::vector<MemorySort::Term> terms;
    bool plain = true;
    for (int i = 0; i + 1 < selection.terms.size(); ++i) {
        const KeyedSelection::Term &term = selection.terms[i];
        const bool collated = term.expression == keyed;
        plain = plain && (collated || !term.expression.contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
        columns << (collated ? HolidayFields::Description : term.expression);
        terms.push_back({collated, term.descending});
    }
    std::optional<std::vector<qint64>> sorted;
    sqlite3 *handle = handleOf(db);
    UCollator *collator = plain && handle ? openCollator() : nullptr;
    if (collator) {
        const QString select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + selection.from + (selection.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.where);
        sorted = MemorySort::counters(handle, select.toUtf8(), terms, collator);
        ucol_close(collator);
    }
    SortKeyFill::start(db.databaseName());
    return sorted;
}

} // namespace SqliteKeyedReads
