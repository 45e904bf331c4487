#include "holidaydata/engines/sqlite/sqlitecollation.h"

#include "holidaydata/engines/sqlite/sqliteengine.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace SqliteCollation {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace SqliteCollation

namespace {

// Whether every connection has LocaleKey: the key reads sort by it in place of the collation.
std::atomic<bool> keysMissing{false};

// The user's language as ICU names it; without one (the C and POSIX locales)
// the root collation of the Unicode collation algorithm, not code points.
QByteArray collatorLocale()
{
    if (QLocale().language() == QLocale::C)
        return QByteArray();
    return QLocale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
}

UCollator *openCollatorFor(const QByteArray &name)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status) || !collator)
        return nullptr;
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

} // namespace

namespace SqliteCollation {

UCollator *openCollator()
{
    return openCollatorFor(collatorLocale());
}

QByteArray collatorIdentity(const UCollator *collator)
{
    UErrorCode status = U_ZERO_ERROR;
    const char *actual = ucol_getLocaleByType(collator, ULOC_ACTUAL_LOCALE, &status);
    UVersionInfo version;
    ucol_getVersion(collator, version);
    char versionText[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, versionText);
    return QByteArray(U_FAILURE(status) || !actual ? "?" : actual) + " icu " U_ICU_VERSION " collator " + versionText
        + " secondary";
}

} // namespace SqliteCollation

namespace {

using SqliteCollation::collatorIdentity;

// A connection's collator, opened at its first comparison rather than with the
// connection: ICU's collation data is megabytes, and the calendar's month reads
// never compare text. The language is the one the connection was opened in.
class LazyCollator
{
public:
    explicit LazyCollator(QByteArray locale)
        : m_locale(std::move(locale))
    {}
    ~LazyCollator() { ucol_close(m_collator); }
    LazyCollator(const LazyCollator &) = delete;
    LazyCollator &operator=(const LazyCollator &) = delete;

    // Null when ICU cannot open it.
    UCollator *get()
    {
        std::call_once(m_opened, [this] {
            m_collator = openCollatorFor(m_locale);
            if (m_collator)
                m_identity = collatorIdentity(m_collator);
            else
                keysMissing = true;
        });
        return m_collator;
    }
    const QByteArray &identity()
    {
        get();
        return m_identity;
    }

private:
    QByteArray m_locale;
    std::once_flag m_opened;
    UCollator *m_collator = nullptr;
    QByteArray m_identity;
};

void deleteCollator(void *collator)
{
    delete static_cast<LazyCollator *>(collator);
}

int compareText(void *lazy, int length1, const void *text1, int length2, const void *text2)
{
    UCollator *collator = static_cast<LazyCollator *>(lazy)->get();
    if (!collator) {
        // By code, as SQLite's own order.
        const int c = std::memcmp(text1, text2, size_t(std::min(length1, length2)));
        return c != 0 ? c : length1 - length2;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator, static_cast<const char *>(text1), length1,
                                                     static_cast<const char *>(text2), length2, &status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// LocaleKey(text): the text's collation key as a blob, so that a large sort
// compares bytes instead of calling the collation for every comparison. Its
// collator is set up as LocaleNoCase's, so the keys' byte order is its order.
void localeKey(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    UCollator *collator = static_cast<LazyCollator *>(sqlite3_user_data(context))->get();
    if (!collator) {
        sqlite3_result_error(context, "the collator cannot be opened", -1);
        return;
    }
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

// LocaleKeyName(): the identity of this connection's LocaleKey.
void localeKeyName(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray &identity = static_cast<LazyCollator *>(sqlite3_user_data(context))->identity();
    sqlite3_result_text(context, identity.constData(), int(identity.size()), SQLITE_TRANSIENT);
}

bool registerSortKeys(sqlite3 *handle, const QByteArray &locale)
{
    // LocaleKeyName shares LocaleKey's collator, which LocaleKey's registration owns.
    auto *collator = new LazyCollator(locale);
    if (sqlite3_create_function_v2(handle, "LocaleKey", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, collator, localeKey,
                                   nullptr, nullptr, deleteCollator)
        != SQLITE_OK)
        return false;
    return sqlite3_create_function_v2(handle, "LocaleKeyName", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, collator,
                                      localeKeyName, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace

namespace SqliteCollation {

bool registerCollation(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    const QByteArray locale = collatorLocale();
    if (!registerSortKeys(handle, locale))
        keysMissing = true;
    const QByteArray name = SqliteEngine::TextCollation.toLatin1();
    auto *collator = new LazyCollator(locale);
    // SQLite leaves the collator to its caller when it cannot register it.
    if (sqlite3_create_collation_v2(handle, name.constData(), SQLITE_UTF8, collator, compareText, deleteCollator)
        == SQLITE_OK)
        return true;
    delete collator;
    return false;
}

bool sortKeysMissing()
{
    // The connections' collators open late: whether ICU can open one is asked once, when keys are first wanted.
    static const bool opens = [] {
        UCollator *collator = openCollator();
        ucol_close(collator);
        return collator != nullptr;
    }();
    return keysMissing || !opens;
}

} // namespace SqliteCollation
