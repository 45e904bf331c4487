#include "holidaydata/sqliteengine.h"

#include "platform/files/filesafety.h"
#include "platform/logging/logcategories.h"

#include <QCollator>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>
#include <unicode/ucol.h>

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

// A text of the database as UTF-16; a short plain-ASCII text, the common
// case, is widened on the stack, as sorting calls this for every comparison.
class Utf16Text
{
public:
    Utf16Text(const void *text, int length)
    {
        const auto *bytes = static_cast<const unsigned char *>(text);
        if (length <= int(sizeof(m_buffer) / sizeof(m_buffer[0]))) {
            int i = 0;
            while (i < length && bytes[i] < 0x80) {
                m_buffer[i] = char16_t(bytes[i]);
                ++i;
            }
            if (i == length) {
                m_view = QStringView(m_buffer, length);
                return;
            }
        }
        m_wide = QString::fromUtf8(reinterpret_cast<const char *>(bytes), length);
        m_view = m_wide;
    }
    [[nodiscard]] QStringView view() const { return m_view; }

private:
    char16_t m_buffer[128];
    QString m_wide;
    QStringView m_view;
};

int compareText(void *collator, int length1, const void *text1, int length2, const void *text2)
{
    const Utf16Text first(text1, length1);
    const Utf16Text second(text2, length2);
    return static_cast<QCollator *>(collator)->compare(first.view(), second.view());
}

void destroyCollator(void *collator)
{
    delete static_cast<QCollator *>(collator);
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Whether every connection has LocaleKey: the key reads sort by it in place of the collation.
std::atomic<bool> sortKeysMissing{false};

bool isCLocale()
{
    return QLocale().language() == QLocale::C;
}

// LocaleKey(text): the text's collation key as a blob, so that a large sort
// compares bytes instead of calling the collation for every comparison. The
// collator is set up as QCollator sets up its own for LocaleNoCase (ignoring
// case, punctuation counted), whose order equals the keys' byte order.
void localeKey(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto *collator = static_cast<UCollator *>(sqlite3_user_data(context));
    const auto *text = static_cast<const UChar *>(sqlite3_value_text16(values[0]));
    const int length = sqlite3_value_bytes16(values[0]) / int(sizeof(UChar));
    uint8_t local[256];
    int32_t size = ucol_getSortKey(collator, text, length, local, int32_t(sizeof(local)));
    if (size <= int32_t(sizeof(local))) {
        sqlite3_result_blob(context, local, size, SQLITE_TRANSIENT);
        return;
    }
    std::vector<uint8_t> key(static_cast<size_t>(size));
    size = ucol_getSortKey(collator, text, length, key.data(), size);
    sqlite3_result_blob(context, key.data(), size, SQLITE_TRANSIENT);
}

void closeCollator(void *collator)
{
    ucol_close(static_cast<UCollator *>(collator));
}

bool registerSortKeys(sqlite3 *handle)
{
    if (isCLocale())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = QLocale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    UCollator *collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status) || !collator)
        return false;
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return false;
    }
    return sqlite3_create_function_v2(handle, "LocaleKey", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, collator, localeKey,
                                      nullptr, nullptr, closeCollator)
        == SQLITE_OK;
}

bool registerCollation(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    auto *collator = new QCollator(QLocale());
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    const QByteArray name = SqliteEngine::TextCollation.toLatin1();
    if (!registerSortKeys(handle))
        sortKeysMissing = true;
    return sqlite3_create_collation_v2(handle, name.constData(), SQLITE_UTF8, collator, compareText, destroyCollator)
        == SQLITE_OK;
}

// Whether the file's header says WAL. Read through SQLite's own file layer,
// whose close keeps the locks that other connections of this process hold on
// the same file (a plain close of ours would drop them).
bool inWalMode(const QString &path)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return false;
    const QByteArray name = QFile::encodeName(path);
    sqlite3_filename filename = sqlite3_create_filename(name.constData(), "", "", 0, nullptr);
    std::vector<char> space(size_t(vfs->szOsFile));
    auto *file = reinterpret_cast<sqlite3_file *>(space.data());
    int flags = 0;
    bool wal = false;
    if (vfs->xOpen(vfs, filename, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) == SQLITE_OK) {
        unsigned char header[20] = {};
        // Bytes 18 and 19: the versions to write and read, 2 for WAL.
        if (file->pMethods && file->pMethods->xRead(file, header, int(sizeof header), 0) == SQLITE_OK)
            wal = header[18] == 2 && header[19] == 2;
        if (file->pMethods)
            file->pMethods->xClose(file);
    }
    sqlite3_free_filename(filename);
    return wal;
}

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

    // A view (or anything else) of that name reads, but cannot take the writes and indexes.
    QVariant kind;
    if (auto status = scalar(engine, db,
                             QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'Holidays' COLLATE NOCASE "
                                            "AND type IN ('table', 'view')"),
                             &kind);
        !status)
        return status;
    if (kind.isNull())
        return DatabaseStatus::failure(Code::NoHolidayTable, QStringLiteral("it has no table Holidays"));
    if (kind.toString() != QStringLiteral("table"))
        return DatabaseStatus::failure(Code::NoHolidayTable, QStringLiteral("its Holidays is not a table"));

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA table_info(Holidays)")))
        return engine.statusOf(query.lastError());
    QStringList columns;
    QStringList keys;
    while (query.next()) {
        columns << query.value(1).toString();
        if (query.value(5).toInt() > 0)
            keys << query.value(1).toString();
    }
    if (columns.isEmpty())
        return DatabaseStatus::failure(Code::NoHolidayTable, QStringLiteral("it has no table Holidays"));
    for (const QString &field : {HolidayFields::Counter, HolidayFields::Description, HolidayFields::Date,
                                 HolidayFields::DayOff, HolidayFields::Recurring, HolidayFields::MonthDay}) {
        if (!columns.contains(field, Qt::CaseInsensitive))
            return DatabaseStatus::failure(Code::NoHolidayTable,
                                           QStringLiteral("its table Holidays has no field %1").arg(field));
    }
    // Rows are found, changed and deleted by Counter: it must be the row's own
    // number, unique and never empty. Any other primary key has an index of its own.
    bool ownKey = keys.size() == 1 && keys.front().compare(HolidayFields::Counter, Qt::CaseInsensitive) == 0;
    if (ownKey && query.exec(QStringLiteral("PRAGMA index_list(Holidays)"))) {
        while (query.next()) {
            if (query.value(3).toString() == QStringLiteral("pk"))
                ownKey = false;
        }
    }
    if (query.lastError().isValid())
        return engine.statusOf(query.lastError());
    if (!ownKey)
        return DatabaseStatus::failure(Code::NoHolidayTable,
                                       QStringLiteral("the Counter of its table Holidays is not the integer "
                                                      "primary key that numbers the rows"));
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
    // SQLite follows a link to write the file it names (and its side files beside that one).
    if (const auto problem = FileSafety::linkProblem(name); problem != FileSafety::LinkProblem::None)
        return DatabaseStatus::failure(Code::Unreadable, QStringLiteral("it is %1").arg(FileSafety::describe(problem)));
    if (file.exists() && file.isDir())
        return DatabaseStatus::failure(Code::NotADatabase, QStringLiteral("it is a folder, not a database file"));
    if (file.exists() && !file.isReadable())
        return DatabaseStatus::failure(Code::Unreadable, QStringLiteral("it cannot be read (permission denied)"));
    const bool fresh = !file.exists() || file.size() == 0;
    const bool readOnly = file.exists() && !file.isWritable();
    if (fresh && (readOnly || !folder.isWritable()))
        return DatabaseStatus::failure(Code::ReadOnly, QStringLiteral("it is missing and cannot be created"));

    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    QString databaseName = name;
    if (readOnly) {
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        // A reader of a WAL file creates its side files with the file's own mode:
        // read-only ones that no reader can remove and that refuse every later
        // writer. Without them the file alone holds every committed change; it is
        // then read as it stands, creating nothing.
        // Side files lie beside the file a link names.
        const QString path = file.canonicalFilePath();
        if (inWalMode(path)
            && (!QFileInfo::exists(path + QStringLiteral("-wal"))
                || !QFileInfo::exists(path + QStringLiteral("-shm")))) {
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            databaseName = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
        }
    }
    db.setConnectOptions(options);
    db.setDatabaseName(databaseName);
    if (!db.open())
        return statusOf(db.lastError());
    if (!registerCollation(db))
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
    if (HolidayFields::kindOf(field) == HolidayFields::Kind::Text)
        return field + QStringLiteral(" COLLATE ") + TextCollation;
    return field;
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
    const QStringList statements = missingIndexes(db, KeyIndexes);
    if (statements.isEmpty())
        return;
    // Without them the reads are slower, not wrong: a file that cannot be written still reads.
    if (const DatabaseStatus status = inWriteTransaction(*this, db, statements); !status)
        qCWarning(lcDatabase) << "the schedule's indexes cannot be made:" << status.cause;
}

QString SqliteEngine::keysOf(const QString &selection) const
{
    // SQLite flattens the subquery, so only the key, the conditions and the
    // order are read, from a covering index where one matches. Text in an
    // order led by a field of few values (or by the text itself) sorts by
    // collation keys made once per row; after a date, which leaves few ties,
    // the collation runs for the ties alone and stays.
    QString keyed = selection;
    const QString orderBy = QStringLiteral(" Order by ");
    const qsizetype order = keyed.lastIndexOf(orderBy, -1, Qt::CaseInsensitive);
    if (sortKeysMissing || isCLocale() || order < 0)
        return QStringLiteral("SELECT Counter FROM (") + keyed + QLatin1Char(')');
    const qsizetype keys = order + orderBy.size();
    const QStringView first = QStringView(keyed).mid(keys);
    if (!first.startsWith(HolidayFields::Date) && !first.startsWith(HolidayFields::MonthDay)) {
        const QString collated = HolidayFields::Description + QStringLiteral(" COLLATE ") + TextCollation;
        const QString sortKey = QStringLiteral("LocaleKey(") + HolidayFields::Description + QLatin1Char(')');
        keyed = keyed.left(keys) + keyed.mid(keys).replace(collated, sortKey);
    }
    return QStringLiteral("SELECT Counter FROM (") + keyed + QLatin1Char(')');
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

const DatabaseEngine &HolidayEngine()
{
    static const SqliteEngine engine;
    return engine;
}
