/*
 * Gives an SQLite connection the text order of ICU, as a collation that compares two texts and as
 * a function that turns one text into a sortable key. Both take their collators from openCollator,
 * so the two orders agree. Each registered collator belongs to its registration, and SQLite closes
 * it through the destructor given with it. The keys are optional: without them a process-wide flag
 * is set and the collation is still registered.
 */
#include "holidaydata/sqlitecollation.h"

#include "holidaydata/sqliteengine.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <atomic>
#include <vector>

namespace SqliteCollation {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The driver's handle comes as a QVariant; its type name is checked before the cast, so a
    // driver with another kind of handle gives null.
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
    // ICU separates the parts of a locale with underscores: en-GB becomes en_GB.
    return QLocale().bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
}

} // namespace

namespace SqliteCollation {

// The caller owns the collator and must close it; null when it cannot be opened or set up.
UCollator *openCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = collatorLocale();
    UCollator *collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status) || !collator)
        return nullptr;
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    // At secondary strength case makes no difference but accents do: "a" equals "A" and differs
    // from "á".
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    // Digits compare as characters, so "10" comes before "9".
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    // An ICU call does nothing when the status already holds a failure, so one check covers all
    // four settings.
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

// The sort key fill compares this text with the stored one and makes every key anew when they
// differ. Of the settings in openCollator only the strength is named here: when another one
// changes, this text must change too, or keys made under the old setting would count as current.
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
using SqliteCollation::openCollator;

int compareText(void *collator, int length1, const void *text1, int length2, const void *text2)
{
    UErrorCode status = U_ZERO_ERROR;
    // The lengths are in bytes and are passed on, as SQLite does not promise a terminating zero.
    const UCollationResult result = ucol_strcollUTF8(static_cast<UCollator *>(collator),
                                                     static_cast<const char *>(text1), length1,
                                                     static_cast<const char *>(text2), length2, &status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

void closeCollator(void *collator)
{
    ucol_close(static_cast<UCollator *>(collator));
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
    auto *collator = static_cast<UCollator *>(sqlite3_user_data(context));
    const auto *text = static_cast<const UChar *>(sqlite3_value_text16(values[0]));
    // Asked for after the text, so that the bytes are those of its UTF-16 form: 6 bytes are 3
    // units.
    const int length = sqlite3_value_bytes16(values[0]) / int(sizeof(UChar));
    uint8_t local[256];
    // Returns the size the whole key needs even when the buffer is too small: a key of 300 bytes
    // is made again below in a buffer of that size.
    int32_t size = ucol_getSortKey(collator, text, length, local, int32_t(sizeof(local)));
    if (size <= int32_t(sizeof(local))) {
        // SQLite must copy the bytes, since the buffer ends with this call.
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
    const auto *identity = static_cast<const QByteArray *>(sqlite3_user_data(context));
    sqlite3_result_text(context, identity->constData(), int(identity->size()), SQLITE_TRANSIENT);
}

void deleteIdentity(void *identity)
{
    delete static_cast<QByteArray *>(identity);
}

bool registerSortKeys(sqlite3 *handle)
{
    UCollator *collator = openCollator();
    if (!collator)
        return false;
    // On the heap because it must live as long as the function that reads it; deleteIdentity frees
    // it.
    auto *identity = new QByteArray(collatorIdentity(collator));
    if (sqlite3_create_function_v2(handle, "LocaleKeyName", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, identity,
                                   localeKeyName, nullptr, nullptr, deleteIdentity)
        != SQLITE_OK)
        return false;
    return sqlite3_create_function_v2(handle, "LocaleKey", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, collator, localeKey,
                                      nullptr, nullptr, closeCollator)
        == SQLITE_OK;
}

} // namespace

namespace SqliteCollation {

bool registerCollation(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    // Nothing sets the flag back, so one connection's failure turns the keys off for the whole
    // process.
    if (!registerSortKeys(handle))
        keysMissing = true;
    // A collator of its own: one shared with LocaleKey would be closed twice.
    UCollator *collator = openCollator();
    if (!collator)
        return false;
    const QByteArray name = SqliteEngine::TextCollation.toLatin1();
    return sqlite3_create_collation_v2(handle, name.constData(), SQLITE_UTF8, collator, compareText, closeCollator)
        == SQLITE_OK;
}

bool sortKeysMissing()
{
    return keysMissing;
}

} // namespace SqliteCollation
