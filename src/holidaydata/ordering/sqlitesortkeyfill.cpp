// The description keys' fill, on the caller's connection or on a thread of its own.

#include "holidaydata/ordering/sqlitesortkeyfill.h"

#include "holidaydata/engines/sqlite/sqlitecollation.h"
#include "holidaydata/engines/sqlite/sqliteengine.h"
#include "platform/logging/logcategories.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using SqliteCollation::collatorIdentity;
using SqliteCollation::openCollator;

// Runs one statement without rows; its error text, or nothing.
QByteArray run(sqlite3 *handle, const char *sql)
{
    // The returned text doubles as the status: empty means success, so a failure that carries an
    // empty message still comes back as "failed". The message is copied before sqlite3_free
    // releases the buffer that sqlite3_exec allocated; freeing null does nothing.
    char *error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return QByteArray();
    QByteArray text(error ? error : sqlite3_errmsg(handle));
    sqlite3_free(error);
    return text.isEmpty() ? QByteArray("failed") : text;
}

// Owns one prepared statement for the length of a scope. When the SQL does not compile the handle
// stays null, which the users check; finalizing null does nothing.
struct Statement
{
    sqlite3_stmt *handle = nullptr;
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

} // namespace

namespace SortKeyFill {

namespace {

// Expects to run inside the transaction that fill opens: an early return can leave keys deleted or
// the index dropped, and the rollback there restores them.
QByteArray fillIn(sqlite3 *handle, UCollator *collator, bool bulk)
{
    const QByteArray identity = collatorIdentity(collator);
    // Stays true when no identity is stored at all, so the first fill takes the same path as a
    // changed collator.
    bool all = true;
    {
        // The block finalizes the query before the writes below; SQLite refuses to drop an index
        // while a read on the same connection is still open.
        Statement info(handle, "SELECT Collator FROM HolidaySortKeyInfo");
        if (!info.handle)
            return sqlite3_errmsg(handle);
        if (sqlite3_step(info.handle) == SQLITE_ROW) {
            const auto *stored = reinterpret_cast<const char *>(sqlite3_column_text(info.handle, 0));
            all = !stored || identity != stored;
        }
    }
    if (all) {
        // Keys of another language or ICU version: all are made anew.
        for (const char *sql : {"DELETE FROM HolidaySortKeys", "DELETE FROM HolidaySortKeyInfo"}) {
            if (QByteArray failed = run(handle, sql); !failed.isEmpty())
                return failed;
        }
        Statement store(handle, "INSERT INTO HolidaySortKeyInfo VALUES (?)");
        sqlite3_bind_text(store.handle, 1, identity.constData(), int(identity.size()), SQLITE_TRANSIENT);
        if (!store.handle || sqlite3_step(store.handle) != SQLITE_DONE)
            return sqlite3_errmsg(handle);
    }
    if (!all) {
        // Another program's fill may have made them meanwhile.
        Statement pending(handle, "SELECT 1 FROM HolidaySortPending LIMIT 1");
        if (!pending.handle)
            return sqlite3_errmsg(handle);
        if (sqlite3_step(pending.handle) != SQLITE_ROW)
            return QByteArray();
    }
    // Building the index once over finished keys costs less than updating it for each row of a
    // large fill. A small fill on the caller's connection keeps the index and updates it as it
    // inserts.
    const bool withoutIndex = all || bulk;
    if (withoutIndex) {
        if (QByteArray failed = run(handle, "DROP INDEX IF EXISTS HolidaySortKeysOrder"); !failed.isEmpty())
            return failed;
    }
    {
        Statement rows(handle,
                       all ? "SELECT Counter, Description FROM Holidays ORDER BY Counter"
                           : "SELECT Counter, Description FROM Holidays WHERE Counter IN "
                             "(SELECT Holiday FROM HolidaySortPending) ORDER BY Counter");
        Statement insert(handle, "INSERT OR REPLACE INTO HolidaySortKeys (Holiday, SortKey) VALUES (?, ?)");
        if (!rows.handle || !insert.handle)
            return sqlite3_errmsg(handle);
        // Reused for each row and only ever grown.
        std::vector<uint8_t> key(256);
        int step;
        while ((step = sqlite3_step(rows.handle)) == SQLITE_ROW) {
            sqlite3_bind_int64(insert.handle, 1, sqlite3_column_int64(rows.handle, 0));
            if (sqlite3_column_type(rows.handle, 1) == SQLITE_NULL) {
                // A null description gets a null key, which SQLite sorts before all the others.
                sqlite3_bind_null(insert.handle, 2);
            } else {
                const auto *text = static_cast<const UChar *>(sqlite3_column_text16(rows.handle, 1));
                // The byte count is asked for after the UTF-16 conversion, so it measures the
                // converted text: 20 bytes are 10 code units.
                const int length = sqlite3_column_bytes16(rows.handle, 1) / int(sizeof(UChar));
                // ICU returns the size it needs even when the buffer is too short. A key of 300
                // bytes returns 300 against 256, the buffer grows to 300 and the second call
                // writes it whole.
                int32_t size = ucol_getSortKey(collator, text, length, key.data(), int32_t(key.size()));
                if (size > int32_t(key.size())) {
                    key.resize(size_t(size));
                    size = ucol_getSortKey(collator, text, length, key.data(), size);
                }
                // Static binding spares a copy; it holds because the buffer is not touched again
                // until the insert has stepped.
                sqlite3_bind_blob(insert.handle, 2, key.data(), size, SQLITE_STATIC);
            }
            if (sqlite3_step(insert.handle) != SQLITE_DONE)
                return sqlite3_errmsg(handle);
            sqlite3_reset(insert.handle);
        }
        if (step != SQLITE_DONE)
            return sqlite3_errmsg(handle);
    }
    if (withoutIndex) {
        if (QByteArray failed = run(handle, "CREATE INDEX HolidaySortKeysOrder ON HolidaySortKeys(SortKey)");
            !failed.isEmpty())
            return failed;
    }
    // Clearing every mark is right because the write lock is held since BEGIN IMMEDIATE: no other
    // connection can have marked a row after the rows were read.
    return run(handle, "DELETE FROM HolidaySortPending");
}

// The keys of the rows marked, in a transaction of its own; the failure's text, or nothing.
QByteArray fill(sqlite3 *handle, UCollator *collator, bool bulk)
{
    // Takes the write lock before anything is read, so what fillIn decides still holds when it
    // writes. Inside a transaction the caller already has open, BEGIN fails and that transaction
    // is left alone.
    if (QByteArray failed = run(handle, "BEGIN IMMEDIATE"); !failed.isEmpty())
        return failed;
    QByteArray failed = fillIn(handle, collator, bulk);
    if (failed.isEmpty())
        failed = run(handle, "COMMIT");
    // Its own result is dropped, so that the first error is the one reported.
    if (!failed.isEmpty())
        run(handle, "ROLLBACK");
    return failed;
}
// One fill at a time, on a thread and a connection of its own; the program's
// end interrupts it (the keys are then made by a later sort).
class Worker
{
public:
    ~Worker()
    {
        interrupt();
        wait();
    }

    void start(const QString &file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            return;
        // A finished thread must still be joined before its object is reused. Joining under the
        // lock cannot deadlock: m_running is cleared in the thread's last locked section.
        if (m_thread.joinable())
            m_thread.join();
        UCollator *collator = openCollator();
        if (!collator)
            return;
        m_running = true;
        m_thread = std::thread([this, name = file.toUtf8(), collator] { work(name, collator); });
    }

    void wait()
    {
        // The thread is moved out and joined without the lock, since work needs the mutex to
        // finish.
        std::thread finishing;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            finishing = std::move(m_thread);
        }
        if (finishing.joinable())
            finishing.join();
    }

private:
    void interrupt()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        if (m_handle)
            sqlite3_interrupt(m_handle);
    }

    void work(const QByteArray &name, UCollator *collator)
    {
        // Named, so that a look from outside (top, the benchmarks) tells it from the window's work.
        pthread_setname_np(pthread_self(), "orv-sortkeys");
        // Behind the window's threads (Linux sets a thread's own nice value): on
        // two cores the first screen after the ranked pass is not shared with it.
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
        sqlite3 *handle = nullptr;
        QByteArray failed;
        // Without the create flag, a missing file is an error instead of a new empty database. The
        // handle is closed below even when opening fails.
        if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            failed = handle ? sqlite3_errmsg(handle) : "cannot open";
        } else {
            sqlite3_busy_timeout(handle, SqliteEngine::BusyTimeoutMs);
            // Room for the keys' pages while they are written; the connection ends with the fill.
            ::run(handle, "PRAGMA cache_size = -4096");
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_handle = handle;
            }
            failed = fill(handle, collator, true);
            std::lock_guard<std::mutex> lock(m_mutex);
            // Cleared under the lock before the connection closes, so interrupt never reaches a
            // closed one.
            m_handle = nullptr;
        }
        sqlite3_close(handle);
        ucol_close(collator);
        std::lock_guard<std::mutex> lock(m_mutex);
        // An interrupted fill also ends with an error; at the program's end it is not worth a
        // warning.
        if (!failed.isEmpty() && !m_ending)
            qCWarning(lcDatabase) << "the description keys cannot be stored:" << failed;
        m_running = false;
    }

    std::mutex m_mutex;
    std::thread m_thread;
    sqlite3 *m_handle = nullptr;
    bool m_running = false;
    bool m_ending = false;
};

Worker &worker()
{
    static Worker instance;
    return instance;
}

} // namespace

// Works on the caller's thread and leaves the connection open; no transaction may be open on it.
QByteArray fill(sqlite3 *handle)
{
    UCollator *collator = openCollator();
    if (!collator)
        return "no collator";
    QByteArray failed = fill(handle, collator, false);
    ucol_close(collator);
    return failed;
}
void start(const QString &file)
{
    worker().start(file);
}

} // namespace SortKeyFill
void SortKeyFill::wait()
{
    worker().wait();
}
