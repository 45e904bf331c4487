#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holidayqueries.h"
#include "interchange/holidayfile.h"

#include <QString>

#include <optional>

class QTextStream;
struct PublicOptions;

// The commands of orvholidays, each on a database file already settled.
// Normal output goes to `out`, the one line of a failure to `err` (without the
// program's name); each returns the exit status.
namespace HolidayCommands {

inline constexpr int Failed = 1;
inline constexpr int UsageError = 2;

struct Streams
{
    QTextStream &out;
    QTextStream &err;
};

// A description as one field of a line: its tabs and line breaks (and the
// backslash that writes them) escaped, so that the columns hold.
[[nodiscard]] QString EscapedField(const QString &text);
// The line of a database that cannot be used, naming the file or the server.
[[nodiscard]] QString DatabaseCause(const QString &database, const DatabaseStatus &status);
// Whether the database is there to be read (a server's always is); if not, says so.
// Reading a file that is not there would make an empty one.
bool DatabaseExists(const QString &database, Streams streams);

// The rows as the schedule selects and orders them: one a line, tab-separated,
// as its grid's columns: Description, Day, Date, Day Off, Recurring, MM-DD.
int List(const QString &database, const HolidayQueryState &state, const QDate &currentDate, Streams streams);

struct YearRange
{
    int first = 0;
    int last = 0;
};
// "2025-2029" or "2025".
[[nodiscard]] std::optional<YearRange> ParseYears(const QString &text);

int ListCountries(const QString &dataFile, Streams streams);
int AddPublic(const QString &database, const QString &dataFile, const QString &choice, YearRange years,
              const PublicOptions &options, Streams streams);

// file "-": standard input or output.
int Import(const QString &database, const QString &file, FileFormat format, const ImportOptions &options,
           Streams streams);
int Export(const QString &database, const QString &file, FileFormat format, Streams streams);

// Makes the holiday table on the server (a libpq connection string) and grants
// each role what staff need; prints what it did and what was there.
int ServerSetup(const QString &server, const QStringList &roles, Streams streams);

} // namespace HolidayCommands
