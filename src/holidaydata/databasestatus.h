#pragma once

#include <QString>

// The outcome of a database operation, with the cause in words a user can act
// on. The data layer shows nothing itself; windows put the cause in a message.
struct DatabaseStatus
{
    enum class Code {
        Ok,
        FolderMissing,
        Unreadable,
        NotADatabase,
        Damaged,
        Locked,
        // A database server that cannot be reached, or the connection to it lost.
        Unreachable,
        NoHolidayTable,
        ReadOnly,
        // The row being stored is no longer in the table (another program deleted it).
        RowGone,
        // Another user stored a change to the same field of the row since it was read.
        ChangedSinceRead,
        // A server is being connected to off the window's thread: no answer yet, nothing wrong.
        Connecting,
        Failed,
    };

    Code code = Code::Ok;
    QString cause;

    [[nodiscard]] bool ok() const { return code == Code::Ok; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] static DatabaseStatus success() { return {}; }
    [[nodiscard]] static DatabaseStatus failure(Code code, const QString &cause) { return {code, cause}; }
};

// The one message a window shows for a database it cannot use.
[[nodiscard]] QString HolidayDatabaseMessage(const QString &path, const DatabaseStatus &status);
[[nodiscard]] QString HolidayDatabaseTitle();
