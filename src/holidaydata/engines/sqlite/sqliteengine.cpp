/*
 * Supplies the SQLite dialect of the holiday database: the SQL fragments, the conversion of stored
 * values and the reading of driver errors. Connection handling, schema preparation, keyed reads
 * and the background making of sort keys are passed on to other modules. Dates run through the
 * whole of it as zero-padded ISO text, so that comparing the texts compares the days; literals,
 * bound values and search conditions all get that text from one function. Values read back go
 * through a strict parser, because other programs may have written them.
 */
#include "holidaydata/engines/sqlite/sqliteengine.h"

#include "holidaydata/engines/sqlite/sqlitekeyedreads.h"
#include "holidaydata/engines/sqlite/sqliteopen.h"
#include "holidaydata/engines/sqlite/sqliteschema.h"
#include "holidaydata/ordering/sqlitesortkeyfill.h"
#include "holidaydata/recordset/criterion.h"
#include "platform/datetime/datetext.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>

#include <sqlite3.h>

namespace {

using Code = DatabaseStatus::Code;

} // namespace

// The counting query in fillSortKeys stops at one more than this, so 20000 rows without a key are
// still handled at once and 20001 go to the background.
int SqliteEngine::InlineKeyLimit = 20000;

void SqliteEngine::waitForSortKeys()
{
    SortKeyFill::wait();
}

QString SqliteEngine::driverName() const
{
    return QStringLiteral("QSQLITE");
}

DatabaseStatus SqliteEngine::open(QSqlDatabase &db, const QString &name) const
{
    return SqliteOpen::open(*this, db, name);
}

void SqliteEngine::settle(QSqlDatabase &db) const
{
    SqliteOpen::settle(db);
}

void SqliteEngine::abandon(QSqlDatabase &db) const
{
    SqliteOpen::abandon(db);
}

void SqliteEngine::prepareKeyReads(QSqlDatabase &db) const
{
    SqliteSchema::prepareKeyReads(*this, db);
}

// The result decides which read can follow: rankedSpan answers only for a selection marked ranked,
// sortedCounters only for one with keysMissing set and windowed unset. Both give nullopt
// otherwise.
std::optional<KeyedSelection> SqliteEngine::keyedSelection(QSqlDatabase &db, const QString &selection) const
{
    return SqliteKeyedReads::keyedSelection(*this, db, selection);
}

std::optional<KeyedSpan> SqliteEngine::rankedSpan(QSqlDatabase &db, const KeyedSelection &selection,
                                                  std::optional<qint64> pivot, int before, int after,
                                                  bool startsRead) const
{
    return SqliteKeyedReads::rankedSpan(db, selection, pivot, before, after, startsRead);
}

std::optional<std::vector<qint64>> SqliteEngine::sortedCounters(QSqlDatabase &db, const KeyedSelection &selection) const
{
    return SqliteKeyedReads::sortedCounters(db, selection);
}
DatabaseStatus SqliteEngine::statusOf(const QSqlError &error) const
{
    bool numeric = false;
    // The low byte is SQLite's primary result code; extended codes add detail above it.
    // SQLITE_BUSY_SNAPSHOT, 517, is 2 * 256 + 5 and so becomes 5, SQLITE_BUSY. Without the mask,
    // extended codes would miss their cases below.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (!numeric)
        return DatabaseStatus::failure(Code::Failed, detail);
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseStatus::failure(
            Code::Locked,
            QCoreApplication::translate("DatabaseStatus", "another program has kept it locked for more than %1 seconds")
                .arg(BusyTimeoutMs / 1000));
    case SQLITE_NOTADB:
        return DatabaseStatus::failure(Code::NotADatabase,
                                       QCoreApplication::translate("DatabaseStatus", "it is not an SQLite database"));
    case SQLITE_CORRUPT:
        return DatabaseStatus::failure(Code::Damaged, QCoreApplication::translate("DatabaseStatus", "it is damaged"));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseStatus::failure(
            Code::Unreadable, QCoreApplication::translate("DatabaseStatus", "it cannot be opened (%1)").arg(detail));
    case SQLITE_IOERR:
        return DatabaseStatus::failure(
            Code::Unreadable, QCoreApplication::translate("DatabaseStatus", "it cannot be read (%1)").arg(detail));
    case SQLITE_READONLY:
        // Both outcomes carry the code ReadOnly, so callers that test the code see no difference;
        // only the text tells a full disk from a file that cannot be written.
        if (SqliteOpen::openedOnFullDisk())
            return DatabaseStatus::failure(Code::ReadOnly,
                                           QCoreApplication::translate("DatabaseStatus", "the disk is full"));
        return DatabaseStatus::failure(Code::ReadOnly,
                                       QCoreApplication::translate("DatabaseStatus", "it cannot be written"));
    case SQLITE_FULL:
        return DatabaseStatus::failure(Code::Failed, QCoreApplication::translate("DatabaseStatus", "the disk is full"));
    default:
        return DatabaseStatus::failure(Code::Failed, detail);
    }
}

QString SqliteEngine::isoText(const QDate &date)
{
    if (QByteArray text; DateText::appendIsoDigits(date, text))
        return QString::fromLatin1(text);
    // Padding keeps text order equal to date order: 5 March 2024 gives "2024-03-05", which sorts
    // before "2024-10-01", where "2024-3-5" would not.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

std::optional<QDate> SqliteEngine::fromIsoText(QStringView text)
{
    // Other programs may store a time after the date.
    if (text.size() > 10 && (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T')))
        text = text.left(10);
    // The length is tested first, since the positions indexed after it exist only in a text of ten
    // characters.
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
    // Takes ASCII digits only and gives -1 at anything else, so signs and spaces, which toInt
    // would let through, make the text no date.
    auto number = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // Year 0000 is refused here; a month or day of 00 passes this test and is caught by isValid,
    // as is "2023-02-29".
    if (year < 1 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString SqliteEngine::dateLiteral(const QDate &date) const
{
    // Needs no escaping, as the text holds only digits and hyphens.
    return QLatin1Char('\'') + isoText(date) + QLatin1Char('\'');
}

QString SqliteEngine::isYes(const QString &field) const
{
    return field + QStringLiteral("<>0");
}

QString SqliteEngine::orderKey(const QString &field) const
{
    switch (HolidayFields::kindOf(field)) {
    case HolidayFields::Kind::Text:
        // keyedSelection recognises a description sort by this exact spelling, so a change here
        // has to be made there too.
        return field + QStringLiteral(" COLLATE ") + TextCollation;
    case HolidayFields::Kind::Flag:
        // On the yes/no value, whatever non-zero another program stored; yes (-1) first, as stored.
        return QStringLiteral("-(") + field + QStringLiteral("<>0)");
    default:
        return field;
    }
}

QString SqliteEngine::beginWrite() const
{
    // A deferred transaction that reads first fails at once when it wants to
    // write while another program writes, whatever the busy timeout.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteEngine::monthAndDay(const QString &field) const
{
    // substr counts from 1: '2024-03-05' gives '03-05', and a time after the date is left out.
    return QStringLiteral("substr(") + field + QStringLiteral(", 6, 5)");
}

// Values are appended to binds in the order of the question marks in the returned text. An empty
// result means that no condition could be made, and binds is then untouched.
QString SqliteEngine::criterionCondition(const Criterion &criterion, QVariantList &binds) const
{
    using C = Criterion::Comparison;
    // Indexed by the comparison's numeric value, so the order here must follow the enumerators.
    static const char *const Operators[] = {"=", "<>", "<", "<=", ">", ">="};
    const QString op = QString::fromLatin1(Operators[int(criterion.comparison)]);
    switch (HolidayFields::kindOf(criterion.field)) {
    case HolidayFields::Kind::Key:
        binds << criterion.value.toLongLong();
        return HolidayFields::Counter + op + QLatin1Char('?');
    case HolidayFields::Kind::Flag:
        binds << int(criterion.value.toBool());
        // The bracketed test yields 1 or 0, matching the bound bool, so a stored -1 still equals
        // yes.
        return QLatin1Char('(') + criterion.field + QStringLiteral("<>0)") + op + QLatin1Char('?');
    case HolidayFields::Kind::Date: {
        const QDate day = criterion.value.toDate();
        // The day after 9999-12-31 has a five-digit year, whose text would sort before the others
        // and break the ranges below.
        if (!day.isValid() || day.addDays(1).year() > 9999)
            return QString();
        // A stored date is its first ten characters (a time may follow), when they are one.
        const QString field = criterion.field;
        // date() turns an impossible day into a real one, '2024-02-30' into '2024-03-01', so the
        // equality fails for it; it fails for null and for other text too.
        const QString valid = QStringLiteral("date(substr(%1, 1, 10)) = substr(%1, 1, 10) AND (length(%1) = 10 OR "
                                             "substr(%1, 11, 1) IN (' ', 'T'))")
                                  .arg(field);
        // Ranges run from the day's text up to, but not including, the next day's. Equal to
        // 2024-03-05 therefore takes in '2024-03-05 14:30', which as text is greater than
        // '2024-03-05'.
        const QString from = isoText(day);
        const QString next = isoText(day.addDays(1));
        QString range;
        switch (criterion.comparison) {
        case C::Equal:
            range = field + QStringLiteral(" >= ? AND ") + field + QStringLiteral(" < ?");
            binds << from << next;
            break;
        case C::NotEqual:
            // The brackets are needed because AND, joined on below, binds tighter than OR.
            range = QLatin1Char('(') + field + QStringLiteral(" < ? OR ") + field + QStringLiteral(" >= ?)");
            binds << from << next;
            break;
        case C::Less:
            range = field + QStringLiteral(" < ?");
            binds << from;
            break;
        case C::LessOrEqual:
            range = field + QStringLiteral(" < ?");
            binds << next;
            break;
        case C::Greater:
            range = field + QStringLiteral(" >= ?");
            // Starts at the next day, or a row of the same day with a time after it would count as
            // later.
            binds << next;
            break;
        case C::GreaterOrEqual:
            range = field + QStringLiteral(" >= ?");
            binds << from;
            break;
        }
        return range + QStringLiteral(" AND ") + valid;
    }
    case HolidayFields::Kind::Text:
        break;
    }
    return QString();
}

QString SqliteEngine::columnsOf(const QString &selection) const
{
    // LIMIT 0 yields the column names without any row.
    return QStringLiteral("SELECT * FROM (") + selection + QStringLiteral(") LIMIT 0");
}

QVariant SqliteEngine::storedDate(const QDate &date) const
{
    return QVariant(isoText(date));
}

QVariant SqliteEngine::fromStored(HolidayFields::Kind kind, const QVariant &stored) const
{
    using HolidayFields::Kind;
    switch (kind) {
    case Kind::Key:
        // A null is kept apart, since toLongLong would make it key 0.
        return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
    case Kind::Date: {
        if (stored.isNull())
            return QVariant();
        const auto date = fromIsoText(stored.toString());
        return date ? QVariant(*date) : QVariant();
    }
    case Kind::Flag:
        // A null reads as no, because it converts to 0.
        return stored.toLongLong() != 0;
    case Kind::Text:
        return stored;
    }
    return stored;
}
