#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/ordering/keyedselection.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

struct Criterion;
class QDate;
class QSqlDatabase;
class QSqlError;

// Everything that depends on the database product: how a connection is opened
// and checked, how dates and yes/no values are stored and written in query
// texts, and how a write transaction starts. The record set, the queries and
// the windows go through this interface only, so that another engine (a
// database server) can stand beside the embedded one.
class DatabaseEngine
{
public:
    virtual ~DatabaseEngine() = default;

    // Qt SQL driver name.
    [[nodiscard]] virtual QString driverName() const = 0;
    // The database that open() opens for the program's holiday file, as
    // messages name it: the file itself, or the server.
    [[nodiscard]] virtual QString databaseName(const QString &file) const { return file; }
    // Whether the database is a file, which another program may replace or
    // remove under its name; a server's is not.
    [[nodiscard]] virtual bool isFile() const { return true; }
    // Whether the database keeps the table of days with holidays beside the table.
    [[nodiscard]] virtual bool keepsDaysTable() const { return true; }
    // Opens the connection on the named database, creating the holiday table in a
    // missing or empty file, and checks that the table can be read. Leaves a
    // database it cannot use exactly as it found it.
    [[nodiscard]] virtual DatabaseStatus open(QSqlDatabase &db, const QString &name) const = 0;
    // The cause of a failed statement.
    [[nodiscard]] virtual DatabaseStatus statusOf(const QSqlError &error) const = 0;

    [[nodiscard]] virtual QString dateLiteral(const QDate &date) const = 0;
    // A condition that holds when a yes/no field is yes.
    [[nodiscard]] virtual QString isYes(const QString &field) const = 0;
    // An ordering key; text fields order as the user's language does, ignoring case.
    [[nodiscard]] virtual QString orderKey(const QString &field) const = 0;
    // One term of an order clause: the key and its direction, with empty values
    // first (last when descending), as SQLite orders them.
    [[nodiscard]] virtual QString orderTerm(const QString &field, bool descending) const
    {
        return orderKey(field) + (descending ? QStringLiteral(" Desc") : QString());
    }
    // What follows the schedule's order terms: a server that sorts ties in no
    // fixed order is given the order SQLite reads them in (by Counter).
    [[nodiscard]] virtual QString orderTail() const { return QString(); }
    [[nodiscard]] virtual QString beginWrite() const = 0;
    // After a write: moves what the connection wrote into the file itself, as
    // far as other readers allow, so that none of it waits in a side file that
    // might outlive the file (replaced or removed by another program).
    virtual void settle(QSqlDatabase &db) const = 0;
    // Before closing a connection whose file another program has replaced or
    // removed: the close must write nothing into the file now under the name.
    virtual void abandon(QSqlDatabase &db) const = 0;
    // A statement whose one value changes when another connection has changed
    // the file since this one last read it, for the caller to keep prepared on
    // its connection; empty when the engine has none.
    [[nodiscard]] virtual QString dataVersionSql() const = 0;
    // An expression for the month and day of a date field, as text compared
    // with monthAndDayValue ("07-04").
    [[nodiscard]] virtual QString monthAndDay(const QString &field) const = 0;
    [[nodiscard]] static QVariant monthAndDayValue(int month, int day)
    {
        return QString::asprintf("%02d-%02d", month, day);
    }
    // Once per connection before its first read of keys (indexes, for example).
    virtual void prepareKeyReads(QSqlDatabase &db) const = 0;
    // A schedule selection taken apart for reading its Counters, in its order,
    // with no more of each row than its conditions and order need (what the
    // order needs made first); nothing for any other text.
    [[nodiscard]] virtual std::optional<KeyedSelection> keyedSelection(QSqlDatabase &db,
                                                                       const QString &selection) const = 0;
    // The Counters of a selection that is not windowed, in its order, when the
    // engine sorts them itself; nothing to have them read by its order clause.
    [[nodiscard]] virtual std::optional<std::vector<qint64>> sortedCounters(QSqlDatabase &db,
                                                                            const KeyedSelection &selection) const
    {
        Q_UNUSED(db);
        Q_UNUSED(selection);
        return std::nullopt;
    }
    // For a ranked selection: the `before` rows ranked before the row `pivot`,
    // it, and the `after` rows after it (from the first row without a pivot),
    // found by one pass over the rows on the connection's current read.
    // `startsRead`: the connection's transaction has read nothing yet, so that
    // its snapshot may be begun together with other readers that share the pass;
    // that first pass also ranks the last `after` rows, for a jump to the end.
    [[nodiscard]] virtual std::optional<KeyedSpan> rankedSpan(QSqlDatabase &db, const KeyedSelection &selection,
                                                              std::optional<qint64> pivot, int before, int after,
                                                              bool startsRead) const
    {
        Q_UNUSED(db);
        Q_UNUSED(selection);
        Q_UNUSED(pivot);
        Q_UNUSED(before);
        Q_UNUSED(after);
        Q_UNUSED(startsRead);
        return std::nullopt;
    }
    // A condition equal to the criterion's match, its values added to binds;
    // empty when the engine cannot say it in SQL.
    [[nodiscard]] virtual QString criterionCondition(const Criterion &criterion, QVariantList &binds) const = 0;
    // A query that yields the selection's columns without any row.
    [[nodiscard]] virtual QString columnsOf(const QString &selection) const = 0;

    // Stored form of a value and back. A date that is empty or not a date reads
    // as no value (a null QVariant); yes/no reads as bool.
    [[nodiscard]] QVariant toStored(HolidayFields::Kind kind, const QVariant &value) const;
    [[nodiscard]] virtual QVariant fromStored(HolidayFields::Kind kind, const QVariant &stored) const = 0;

    // Whether the database answers now, by a connection of the calling thread's
    // own that is closed again; for a window that must not wait on the network
    // before it opens its connections. A file always answers.
    [[nodiscard]] virtual DatabaseStatus probe() const { return DatabaseStatus::success(); }

    // The notification a connection subscribes to (QSqlDriver::subscribeToNotification)
    // to hear of every change to the table by anyone; empty when the engine has none.
    [[nodiscard]] virtual QString notificationChannel() const { return QString(); }

protected:
    // A valid date as the engine stores it; the other kinds are stored alike.
    [[nodiscard]] virtual QVariant storedDate(const QDate &date) const = 0;
};

// The engine of a "Database Server" setting: the PostgreSQL server its connection
// string names, or the SQLite file engine when it is empty. One engine per
// setting, living as long as the program: record sets keep a reference to theirs.
[[nodiscard]] const DatabaseEngine &EngineFor(const QString &server);

// The program hands its setting over once it has read it: from then on the
// services, record sets and queries that are given no engine use that one.
// Until then, the SQLite file.
void UseDatabaseServer(const QString &server);
[[nodiscard]] const DatabaseEngine &HolidayEngine();
