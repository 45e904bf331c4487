#include "holidaydata/sqliteengine.h"

#include "holidaydata/criterion.h"
#include "holidaydata/sqlitecollation.h"
#include "platform/logging/logcategories.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <atomic>
#include <vector>

namespace {

using Code = DatabaseStatus::Code;

const QString CreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS Holidays ("
                                           "Counter INTEGER PRIMARY KEY AUTOINCREMENT, "
                                           "Description TEXT, "
                                           "Date TEXT, "
                                           "DayOff INTEGER NOT NULL DEFAULT 0, "
                                           "Recurring INTEGER NOT NULL DEFAULT 0, "
                                           "MonthDay TEXT)");

struct IndexDef
{
    QString name;
    QString sql;
};

const IndexDef Indexes[] = {
    {QStringLiteral("HolidaysDate"), QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysDate ON Holidays(Date)")},
    {QStringLiteral("HolidaysMonthDay"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysMonthDay ON Holidays(MonthDay)")},
    // The calendar reads every recurring holiday on each reload; this keeps that
    // read to the recurring rows, in date order, without touching the table.
    {QStringLiteral("HolidaysRecurring"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysRecurring ON Holidays(Date, Recurring) WHERE Recurring<>0")},
};

// The schedule reads the Counters of its selection in its order; these hold
// what its common orders and the days-off filter need, so that the read never
// visits the table (text ties are then sorted by the collation). Made by the
// first keyed read, not at every open, so that the calendar never waits for them.
const IndexDef KeyIndexes[] = {
    {QStringLiteral("HolidaysSchedule"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysSchedule ON Holidays(Date, Description, DayOff)")},
    {QStringLiteral("HolidaysScheduleMonthDay"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaysScheduleMonthDay ON Holidays(MonthDay, Date, Description)")},
};

// The description order's keys, kept in tables of our own: an index on our
// collation would stop every program without it from writing the table. The
// triggers use plain SQL only, so every writer runs them: they mark a row whose
// key is missing or stale, and the schedule makes the keys of the marked rows
// before it sorts by them. HolidaySortKeyInfo names the collator of the keys.
const IndexDef SortKeyObjects[] = {
    {QStringLiteral("HolidaySortKeys"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidaySortKeys (Holiday INTEGER PRIMARY KEY, SortKey BLOB)")},
    {QStringLiteral("HolidaySortKeysOrder"),
     QStringLiteral("CREATE INDEX IF NOT EXISTS HolidaySortKeysOrder ON HolidaySortKeys(SortKey)")},
    {QStringLiteral("HolidaySortPending"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidaySortPending (Holiday INTEGER PRIMARY KEY)")},
    {QStringLiteral("HolidaySortKeyInfo"),
     QStringLiteral("CREATE TABLE IF NOT EXISTS HolidaySortKeyInfo (Collator TEXT)")},
    // No conflict clause: a writer's own (INSERT OR FAIL ...) would override it.
    {QStringLiteral("HolidaySortAdded"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidaySortAdded AFTER INSERT ON Holidays BEGIN "
                    "INSERT INTO HolidaySortPending SELECT new.Counter WHERE NOT EXISTS "
                    "(SELECT 1 FROM HolidaySortPending WHERE Holiday = new.Counter); END")},
    {QStringLiteral("HolidaySortChanged"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidaySortChanged AFTER UPDATE OF Counter, Description ON Holidays "
                    "BEGIN DELETE FROM HolidaySortKeys WHERE Holiday = old.Counter; "
                    "INSERT INTO HolidaySortPending SELECT new.Counter WHERE NOT EXISTS "
                    "(SELECT 1 FROM HolidaySortPending WHERE Holiday = new.Counter); END")},
    {QStringLiteral("HolidaySortRemoved"),
     QStringLiteral("CREATE TRIGGER IF NOT EXISTS HolidaySortRemoved AFTER DELETE ON Holidays BEGIN "
                    "DELETE FROM HolidaySortKeys WHERE Holiday = old.Counter; "
                    "DELETE FROM HolidaySortPending WHERE Holiday = old.Counter; END")},
};

// The first value of a one-row statement, or the failure.
DatabaseStatus scalar(const SqliteEngine &engine, QSqlDatabase &db, const QString &sql, QVariant *value = nullptr)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return engine.statusOf(query.lastError());
    if (query.next() && value)
        *value = query.value(0);
    if (query.lastError().isValid())
        return engine.statusOf(query.lastError());
    return DatabaseStatus::success();
}

DatabaseStatus inWriteTransaction(const SqliteEngine &engine, QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    if (!query.exec(engine.beginWrite()))
        return engine.statusOf(query.lastError());
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            const DatabaseStatus failed = engine.statusOf(query.lastError());
            query.exec(QStringLiteral("ROLLBACK"));
            return failed;
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const DatabaseStatus failed = engine.statusOf(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
    }
    return DatabaseStatus::success();
}

// Checks an existing database: it must be readable and hold the table with all
// six fields. Reports whether it is an empty database, in which the table may
// be created.
DatabaseStatus checkTable(const SqliteEngine &engine, QSqlDatabase &db, bool *empty)
{
    QVariant objects;
    if (auto status = scalar(engine, db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &objects); !status)
        return status;
    *empty = objects.toInt() == 0;
    if (*empty)
        return DatabaseStatus::success();

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA table_info(Holidays)")))
        return engine.statusOf(query.lastError());
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString();
    if (columns.isEmpty())
        return DatabaseStatus::failure(Code::NoHolidayTable, QStringLiteral("it has no table Holidays"));
    for (const QString &field : {HolidayFields::Counter, HolidayFields::Description, HolidayFields::Date,
                                 HolidayFields::DayOff, HolidayFields::Recurring, HolidayFields::MonthDay}) {
        if (!columns.contains(field, Qt::CaseInsensitive))
            return DatabaseStatus::failure(Code::NoHolidayTable,
                                           QStringLiteral("its table Holidays has no field %1").arg(field));
    }
    return DatabaseStatus::success();
}

template<size_t N>
QStringList missingIndexes(QSqlDatabase &db, const IndexDef (&wanted)[N])
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList present;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Holidays'"))) {
        while (query.next())
            present << query.value(0).toString();
    }
    QStringList missing;
    for (const IndexDef &index : wanted) {
        if (!present.contains(index.name, Qt::CaseInsensitive))
            missing << index.sql;
    }
    return missing;
}

DatabaseStatus prepare(const SqliteEngine &engine, QSqlDatabase &db, bool fresh, bool readOnly)
{
    bool empty = fresh;
    if (!fresh) {
        if (auto status = checkTable(engine, db, &empty); !status)
            return status;
    }
    if (readOnly) {
        if (empty)
            return DatabaseStatus::failure(Code::ReadOnly,
                                           QStringLiteral("it holds no table Holidays and cannot be written"));
        return DatabaseStatus::success();
    }

    QVariant mode;
    if (auto status = scalar(engine, db, QStringLiteral("PRAGMA journal_mode"), &mode); !status)
        return status;
    if (mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
        // Changing the journal mode writes to the file: a damaged file is left as it is.
        if (!empty) {
            QVariant check;
            if (auto status = scalar(engine, db, QStringLiteral("PRAGMA quick_check(1)"), &check); !status)
                return status;
            if (check.toString() != QStringLiteral("ok"))
                return DatabaseStatus::failure(Code::Damaged, QStringLiteral("it is damaged"));
        }
        if (auto status = scalar(engine, db, QStringLiteral("PRAGMA journal_mode=WAL"), &mode); !status)
            return status;
        if (mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcDatabase) << "the database stays in journal mode" << mode.toString();
    }

    QStringList statements;
    if (empty)
        statements << CreateTable;
    statements << missingIndexes(db, Indexes);
    if (statements.isEmpty())
        return DatabaseStatus::success();
    return inWriteTransaction(engine, db, statements);
}

} // namespace

QString SqliteEngine::driverName() const
{
    return QStringLiteral("QSQLITE");
}

DatabaseStatus SqliteEngine::open(QSqlDatabase &db, const QString &name) const
{
    const QFileInfo file(name);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return DatabaseStatus::failure(Code::FolderMissing, QStringLiteral("its folder does not exist"));
    if (file.exists() && file.isDir())
        return DatabaseStatus::failure(Code::NotADatabase, QStringLiteral("it is a folder, not a database file"));
    if (file.exists() && !file.isReadable())
        return DatabaseStatus::failure(Code::Unreadable, QStringLiteral("it cannot be read (permission denied)"));
    const bool fresh = !file.exists() || file.size() == 0;
    const bool readOnly = file.exists() && !file.isWritable();
    if (fresh && (readOnly || !folder.isWritable()))
        return DatabaseStatus::failure(Code::ReadOnly, QStringLiteral("it is missing and cannot be created"));

    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    db.setDatabaseName(name);
    if (!db.open())
        return statusOf(db.lastError());
    if (!SqliteCollation::registerCollation(db))
        qCWarning(lcDatabase) << "the text collation is not available; descriptions order by code";

    DatabaseStatus status = prepare(*this, db, fresh, readOnly);
    if (!status)
        db.close();
    return status;
}

DatabaseStatus SqliteEngine::statusOf(const QSqlError &error) const
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (!numeric)
        return DatabaseStatus::failure(Code::Failed, detail);
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseStatus::failure(
            Code::Locked,
            QStringLiteral("another program has kept it locked for more than %1 seconds").arg(BusyTimeoutMs / 1000));
    case SQLITE_NOTADB:
        return DatabaseStatus::failure(Code::NotADatabase, QStringLiteral("it is not an SQLite database"));
    case SQLITE_CORRUPT:
        return DatabaseStatus::failure(Code::Damaged, QStringLiteral("it is damaged"));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseStatus::failure(Code::Unreadable, QStringLiteral("it cannot be opened (%1)").arg(detail));
    case SQLITE_IOERR:
        return DatabaseStatus::failure(Code::Unreadable, QStringLiteral("it cannot be read (%1)").arg(detail));
    case SQLITE_READONLY:
        return DatabaseStatus::failure(Code::ReadOnly, QStringLiteral("it cannot be written"));
    case SQLITE_FULL:
        return DatabaseStatus::failure(Code::Failed, QStringLiteral("the disk is full"));
    default:
        return DatabaseStatus::failure(Code::Failed, detail);
    }
}

QString SqliteEngine::isoText(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

std::optional<QDate> SqliteEngine::fromIsoText(QStringView text)
{
    // Other programs may store a time after the date.
    if (text.size() > 10 && (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T')))
        text = text.left(10);
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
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
    if (year < 1 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString SqliteEngine::dateLiteral(const QDate &date) const
{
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
    return QStringLiteral("substr(") + field + QStringLiteral(", 6, 5)");
}

QVariant SqliteEngine::monthAndDayValue(int month, int day) const
{
    return QString::asprintf("%02d-%02d", month, day);
}

void SqliteEngine::prepareKeyReads(QSqlDatabase &db) const
{
    QStringList statements = missingIndexes(db, KeyIndexes);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList present;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'HolidaySort%'"))) {
        while (query.next())
            present << query.value(0).toString();
    }
    query.finish();
    for (const IndexDef &object : SortKeyObjects) {
        if (!present.contains(object.name, Qt::CaseInsensitive))
            statements << object.sql;
    }
    if (statements.isEmpty())
        return;
    // Without them the reads are slower, not wrong: a file that cannot be written still reads.
    if (const DatabaseStatus status = inWriteTransaction(*this, db, statements); !status)
        qCWarning(lcDatabase) << "the schedule's indexes cannot be made:" << status.cause;
}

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
    const bool stored = keysWanted && !SqliteCollation::sortKeysMissing() && fillSortKeys(db);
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
    const bool wal = scalar(*this, db, QStringLiteral("PRAGMA journal_mode"), &mode)
        && mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
    const QString &lead = keyed->terms.first().expression;
    // A snapshot held open in another journal mode would keep writers out.
    keyed->windowed = wal
        && (lead == HolidayFields::Date || lead == HolidayFields::MonthDay || lead == QStringLiteral("SortKey"));
    return keyed;
}

bool SqliteEngine::fillSortKeys(QSqlDatabase &db) const
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT (SELECT Collator FROM HolidaySortKeyInfo) IS LocaleKeyName(), "
                                   "EXISTS (SELECT 1 FROM HolidaySortPending)"))
        || !query.next())
        return false;
    const bool sameCollator = query.value(0).toBool();
    const bool pending = query.value(1).toBool();
    query.finish();
    if (sameCollator && !pending)
        return true;
    QStringList statements;
    if (!sameCollator) {
        // Keys of another language or ICU version: all are made anew.
        statements << QStringLiteral("DELETE FROM HolidaySortKeys") << QStringLiteral("DELETE FROM HolidaySortKeyInfo")
                   << QStringLiteral("INSERT INTO HolidaySortKeyInfo VALUES (LocaleKeyName())")
                   << QStringLiteral(
                          "INSERT INTO HolidaySortKeys SELECT Counter, LocaleKey(Description) FROM Holidays");
    } else {
        statements << QStringLiteral("INSERT OR REPLACE INTO HolidaySortKeys SELECT Counter, LocaleKey(Description) "
                                     "FROM Holidays WHERE Counter IN (SELECT Holiday FROM HolidaySortPending)");
    }
    statements << QStringLiteral("DELETE FROM HolidaySortPending");
    const DatabaseStatus status = inWriteTransaction(*this, db, statements);
    if (!status)
        qCWarning(lcDatabase) << "the description keys cannot be stored:" << status.cause;
    return status.ok();
}

QString SqliteEngine::criterionCondition(const Criterion &criterion, QVariantList &binds) const
{
    using C = Criterion::Comparison;
    static const char *const Operators[] = {"=", "<>", "<", "<=", ">", ">="};
    const QString op = QString::fromLatin1(Operators[int(criterion.comparison)]);
    switch (HolidayFields::kindOf(criterion.field)) {
    case HolidayFields::Kind::Key:
        binds << criterion.value.toLongLong();
        return HolidayFields::Counter + op + QLatin1Char('?');
    case HolidayFields::Kind::Flag:
        binds << int(criterion.value.toBool());
        return QLatin1Char('(') + criterion.field + QStringLiteral("<>0)") + op + QLatin1Char('?');
    case HolidayFields::Kind::Date: {
        const QDate day = criterion.value.toDate();
        if (!day.isValid() || day.addDays(1).year() > 9999)
            return QString();
        // A stored date is its first ten characters (a time may follow), when they are one.
        const QString field = criterion.field;
        const QString valid = QStringLiteral("date(substr(%1, 1, 10)) = substr(%1, 1, 10) AND (length(%1) = 10 OR "
                                             "substr(%1, 11, 1) IN (' ', 'T'))")
                                  .arg(field);
        const QString from = isoText(day);
        const QString next = isoText(day.addDays(1));
        QString range;
        switch (criterion.comparison) {
        case C::Equal:
            range = field + QStringLiteral(" >= ? AND ") + field + QStringLiteral(" < ?");
            binds << from << next;
            break;
        case C::NotEqual:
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
    return QStringLiteral("SELECT * FROM (") + selection + QStringLiteral(") LIMIT 0");
}

QVariant SqliteEngine::toStored(HolidayFields::Kind kind, const QVariant &value) const
{
    using HolidayFields::Kind;
    if (value.isNull())
        return kind == Kind::Flag ? QVariant(0) : QVariant();
    switch (kind) {
    case Kind::Key:
        return value.toLongLong();
    case Kind::Date: {
        const QDate date = value.toDate();
        return date.isValid() ? QVariant(isoText(date)) : QVariant();
    }
    case Kind::Flag:
        return value.toBool() ? -1 : 0;
    case Kind::Text:
        return value.toString();
    }
    return value;
}

QVariant SqliteEngine::fromStored(HolidayFields::Kind kind, const QVariant &stored) const
{
    using HolidayFields::Kind;
    switch (kind) {
    case Kind::Key:
        return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
    case Kind::Date: {
        if (stored.isNull())
            return QVariant();
        const auto date = fromIsoText(stored.toString());
        return date ? QVariant(*date) : QVariant();
    }
    case Kind::Flag:
        return stored.toLongLong() != 0;
    case Kind::Text:
        return stored;
    }
    return stored;
}
