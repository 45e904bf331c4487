/*
 * Reads and inserts holiday rows through SQLite's C interface, on a handle the caller owns.
 * Reading steps one SELECT and hands each row to a callback as a Holiday; inserting prepares one
 * INSERT, then binds, steps and resets it for each holiday while the connection's page cache is
 * raised. Stored types without a shortcut are read through the value Qt's driver would give.
 * Failures become a DatabaseStatus by way of the engine, from the handle's latest error.
 */
#include "holidaydata/engines/sqlite/sqlitebulkrows.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "platform/datetime/datetext.h"

#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace SqliteBulkRows {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// As Qt SQL reports a failed step or prepare, so that the engine words it the same.
DatabaseStatus failure(sqlite3 *handle, const DatabaseEngine &engine, int code)
{
    // The message belongs to the handle's most recent call, so nothing else may be called on the
    // connection before this. The code is passed as decimal text, "5" for SQLITE_BUSY.
    return engine.statusOf(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::ConnectionError,
                                     QString::number(code)));
}

bool isAscii(const char *text, int length)
{
    // The cast matters where char is signed: byte 0xC3 would be negative there and pass as less
    // than 0x80.
    return std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A column's value as Qt's SQLite driver reads it: text as a string, a whole
// number as qint64, a real one as a double, a blob as bytes, NULL as a null string.
QVariant driverValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(static_cast<const QChar *>(sqlite3_column_text16(statement, column)),
                       sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar)));
    }
}

QString textOf(sqlite3_stmt *statement, int column)
{
    // The type is asked before the text is fetched, since SQLite leaves it undefined after a
    // conversion. ASCII bytes mean the same in Latin-1 and UTF-8, so they are widened without
    // decoding; the rest takes the driver's route.
    if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int length = sqlite3_column_bytes(statement, column);
        if (isAscii(text, length))
            return QString::fromLatin1(text, length);
    }
    return driverValue(statement, column).toString();
}

std::optional<QDate> dateOf(sqlite3_stmt *statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    // Every stored type reads as the same text here as through the driver's value.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const int length = sqlite3_column_bytes(statement, column);
    constexpr int Short = 32;
    // A date such as 2024-12-25 has ten characters and is parsed from the stack, without a heap
    // string. The length test also keeps the copy below within its 32 characters.
    if (length > Short || !isAscii(text, length))
        return SqliteEngine::fromIsoText(QString::fromUtf8(text, length));
    char16_t wide[Short];
    std::copy(text, text + length, wide);
    return SqliteEngine::fromIsoText(QStringView(wide, length));
}

bool flagOf(sqlite3_stmt *statement, int column, const DatabaseEngine &engine)
{
    // A nonzero integer is yes, so the -1 that RowBinder writes and a 1 read alike. NULL, text and
    // real values are left to the engine.
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(statement, column) != 0;
    return engine.fromStored(HolidayFields::Kind::Flag, driverValue(statement, column)).toBool();
}

Statement prepared(sqlite3 *handle, const QByteArray &sql, int &code)
{
    sqlite3_stmt *statement = nullptr;
    code = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
    // Null on failure, with the reason in `code`; callers test the statement and report at once,
    // while the handle still holds the message.
    return Statement(code == SQLITE_OK ? statement : nullptr, &sqlite3_finalize);
}

// The values DatabaseEngine::toStored gives and Qt's driver binds: text as UTF-16,
// a date as ISO text or NULL, yes/no as -1/0.
class RowBinder
{
public:
    explicit RowBinder(sqlite3_stmt *statement)
        : m_statement(statement)
    {}

    // Fills five parameters in a row from `first`, in the column order of the INSERT. The
    // description is bound without a copy, so the holiday must stay alive and unchanged until the
    // statement has been stepped. MonthDay is worked out from Date, not taken from the holiday's
    // own field.
    void bind(int first, const Holiday &holiday)
    {
        if (holiday.Description.isNull())
            sqlite3_bind_null(m_statement, first);
        else
            sqlite3_bind_text16(m_statement, first, holiday.Description.utf16(),
                                int(holiday.Description.size() * qsizetype(sizeof(QChar))), SQLITE_STATIC);
        bindDate(first + 1, holiday.Date);
        sqlite3_bind_int(m_statement, first + 2, holiday.DayOff ? -1 : 0);
        sqlite3_bind_int(m_statement, first + 3, holiday.Recurring ? -1 : 0);
        bindDate(first + 4, holiday.Date ? std::optional<QDate>(MonthDayOf(*holiday.Date)) : std::nullopt);
    }

private:
    void bindDate(int at, const std::optional<QDate> &date)
    {
        if (!date || !date->isValid()) {
            sqlite3_bind_null(m_statement, at);
            return;
        }
        QByteArray text;
        if (!DateText::appendIsoDigits(*date, text))
            text = SqliteEngine::isoText(*date).toLatin1();
        // SQLite has to copy this text, because `text` is gone before the statement is stepped.
        sqlite3_bind_text(m_statement, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }

    sqlite3_stmt *m_statement;
};

// The connection's page cache raised for a while, as far as the rows need.
class CacheSize
{
public:
    CacheSize(sqlite3 *handle, size_t rows)
        : m_handle(handle)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA cache_size", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            m_before = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        // About a kibibyte of table and index pages a row, at most 64 MiB
        // (a negative size counts kibibytes).
        const qint64 wanted = -qint64(std::min<size_t>(rows, 64 * 1024));
        // For 100,000 rows the wanted size is -65536, below a setting of -2000, so the cache is
        // raised; 500 rows want only -500 and leave it alone. A positive setting counts pages, not
        // kibibytes, and is kept.
        m_raised = m_before < 0 && wanted < m_before;
        if (m_raised)
            set(wanted);
    }
    ~CacheSize()
    {
        if (m_raised)
            set(m_before);
    }
    CacheSize(const CacheSize &) = delete;
    CacheSize &operator=(const CacheSize &) = delete;

private:
    void set(qint64 size) const
    {
        const QByteArray sql = "PRAGMA cache_size = " + QByteArray::number(size);
        sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr);
    }

    sqlite3 *m_handle;
    qint64 m_before = 0;
    bool m_raised = false;
};

} // namespace

DatabaseStatus forEach(sqlite3 *handle, const DatabaseEngine &engine, const std::function<bool(const Holiday &)> &each)
{
    int code = SQLITE_OK;
    const Statement statement = prepared(
        handle, "SELECT Counter, Description, Date, DayOff, Recurring, MonthDay FROM Holidays ORDER BY Counter", code);
    if (!statement)
        return failure(handle, engine, code);
    sqlite3_stmt *rows = statement.get();
    Holiday holiday;
    // One Holiday is reused for the rows, so `each` must copy what it wants to keep. Stopping
    // early counts as success.
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        holiday.Counter = sqlite3_column_int64(rows, 0);
        holiday.Description = textOf(rows, 1);
        holiday.Date = dateOf(rows, 2);
        holiday.DayOff = flagOf(rows, 3, engine);
        holiday.Recurring = flagOf(rows, 4, engine);
        holiday.MonthDay = dateOf(rows, 5);
        if (!each(holiday))
            return DatabaseStatus::success();
    }
    // The reset returns the failed step's error code again.
    if (code != SQLITE_DONE)
        return failure(handle, engine, sqlite3_reset(rows));
    return DatabaseStatus::success();
}

namespace {

DatabaseStatus insertRows(sqlite3 *handle, const DatabaseEngine &engine, const std::vector<Holiday> &holidays,
                          const RowLook &look)
{
    int code = SQLITE_OK;
    const Statement statement = prepared(
        handle, "INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) VALUES (?, ?, ?, ?, ?)", code);
    if (!statement)
        return failure(handle, engine, code);
    RowBinder binder(statement.get());
    int row = 0;
    for (const Holiday &holiday : holidays) {
        // An insert of 1,000 rows asks once, before row 512 is bound; one of fewer than 512 never
        // asks. After a stop the 511 rows already added stay in the caller's transaction until it
        // is rolled back.
        if (++row % RowsBetweenLooks == 0) {
            if (const auto stop = look(row))
                return *stop;
        }
        binder.bind(1, holiday);
        code = sqlite3_step(statement.get());
        if (code != SQLITE_DONE)
            return failure(handle, engine, sqlite3_reset(statement.get()));
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(statement.get());
    }
    return DatabaseStatus::success();
}

} // namespace

DatabaseStatus insert(sqlite3 *handle, const DatabaseEngine &engine, const std::vector<Holiday> &holidays,
                      const RowLook &look)
{
    // Pages the insert has changed stay in memory until the commit writes them
    // once, instead of being spilled to the journal and written again.
    const CacheSize cache(handle, holidays.size());
    return insertRows(handle, engine, holidays, look);
}

} // namespace SqliteBulkRows
