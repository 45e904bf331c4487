/*
 * Reads, counts and adds holidays in bulk over a private Qt SQL connection. addHolidays,
 * countNewHolidays and forEachHoliday each take a guard from closeBulkOnServer and then call
 * openBulkConnection; allHolidays collects what forEachHoliday hands it. The connection, tracked
 * by m_bulkConnection and m_bulkOpen, stays open between calls for a file engine and is dropped
 * after each call for a server. Adding is one write transaction: read the present keys, plan,
 * insert, commit, with a rollback on failure or cancel. Where SqliteCollation::handleOf gives a
 * handle, SqliteBulkRows moves the rows, otherwise Qt SQL does.
 */
#include "holidaydata/holidayservicewrites.h"

#include "holidaydata/bulkprogress.h"
#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/sqlite/sqlitebulkrows.h"
#include "holidaydata/engines/sqlite/sqlitecollation.h"
#include "holidaydata/engines/sqlite/sqliteopen.h"
#include "holidaydata/holidayimport.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Connection names are shared by the whole process, and addDatabase replaces a connection whose
// name is already in use. The counter gives each object its own: orvan-bulk-0, then orvan-bulk-1.
QString uniqueConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("orvan-bulk-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

HolidayServiceWrites::HolidayServiceWrites(const DatabaseEngine &engine, const QString &databaseName)
    : m_engine(engine)
    , m_databaseName(databaseName)
{}

HolidayServiceWrites::~HolidayServiceWrites()
{
    closeBulkConnection();
}

// Returns at once when already open, so each bulk call can start with it. A failed open leaves the
// connection registered but m_bulkOpen false, and the next call tries again on that same entry.
DatabaseStatus HolidayServiceWrites::openBulkConnection()
{
    if (m_bulkOpen)
        return DatabaseStatus::success();
    if (m_bulkConnection.isEmpty())
        m_bulkConnection = uniqueConnectionName();
    // The false keeps Qt from opening the connection by itself; that is left to m_engine.open.
    QSqlDatabase db = QSqlDatabase::contains(m_bulkConnection)
        ? QSqlDatabase::database(m_bulkConnection, false)
        : QSqlDatabase::addDatabase(m_engine.driverName(), m_bulkConnection);
    const DatabaseStatus status = m_engine.open(db, m_databaseName);
    m_bulkOpen = status.ok();
    return status;
}

// Keep the guard in a variable declared before any QSqlDatabase or QSqlQuery. Locals go in reverse
// order, so those handles are gone when removeDatabase runs, as Qt requires, on early returns too.
QScopeGuard<std::function<void()>> HolidayServiceWrites::closeBulkOnServer()
{
    // Not kept open on a server, where every calendar's connections count.
    return qScopeGuard(std::function<void()>([this] {
        if (!m_engine.isFile())
            closeBulkConnection();
    }));
}

// The name is kept, so a later openBulkConnection registers the connection under it again. close()
// works on a temporary handle, which is gone before removeDatabase.
void HolidayServiceWrites::closeBulkConnection()
{
    if (m_bulkConnection.isEmpty() || !QSqlDatabase::contains(m_bulkConnection))
        return;
    QSqlDatabase::database(m_bulkConnection, false).close();
    QSqlDatabase::removeDatabase(m_bulkConnection);
    m_bulkOpen = false;
}

DatabaseStatus HolidayServiceWrites::presentKeys(QSet<QString> &keys)
{
    QSqlQuery query(QSqlDatabase::database(m_bulkConnection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Description, Date, Recurring, DayOff FROM Holidays")))
        return m_engine.statusOf(query.lastError());
    while (query.next()) {
        const QVariant date = m_engine.fromStored(HolidayFields::Kind::Date, query.value(1));
        // An undated holiday gives an empty optional. The flags follow this SELECT, Recurring
        // before DayOff, which is the reverse of the INSERT in insertRows.
        keys.insert(DuplicateKey(query.value(0).toString(),
                                 date.isNull() ? std::nullopt : std::optional<QDate>(date.toDate()),
                                 m_engine.fromStored(HolidayFields::Kind::Flag, query.value(2)).toBool(),
                                 m_engine.fromStored(HolidayFields::Kind::Flag, query.value(3)).toBool()));
    }
    // next() returns false at the end and on an error alike. Without this check a read cut short
    // would pass for the whole table, and holidays already there could be added again.
    if (query.lastError().isValid())
        return m_engine.statusOf(query.lastError());
    query.finish();
    return DatabaseStatus::success();
}

// Runs outside a transaction, so the counts are a forecast: addHolidays reads the keys and plans
// afresh.
HolidayAnswer<HolidayService::AddCounts> HolidayServiceWrites::countNewHolidays(const std::vector<Holiday> &holidays)
{
    const auto closed = closeBulkOnServer();
    HolidayAnswer<HolidayService::AddCounts> answer{openBulkConnection(), {}};
    if (!answer)
        return answer;
    QSet<QString> keys;
    if (answer.status = presentKeys(keys); !answer)
        return answer;
    const ImportPlan plan = PlanImport(keys, holidays);
    answer.value = {int(plan.toAdd.size()), plan.alreadyThere};
    return answer;
}

HolidayAnswer<HolidayService::AddCounts> HolidayServiceWrites::addHolidays(const std::vector<Holiday> &holidays,
                                                                           BulkProgress *progress)
{
    const auto closed = closeBulkOnServer();
    HolidayAnswer<HolidayService::AddCounts> answer{openBulkConnection(), {}};
    if (!answer)
        return answer;
    QSqlDatabase db = QSqlDatabase::database(m_bulkConnection, false);
    QSqlQuery control(db);
    // The keys are read inside the write transaction, so that nothing another
    // program adds in between is added twice.
    // Cancel ends the wait for another program's write lock too.
    const bool stoppable = progress && m_engine.isFile();
    if (stoppable)
        SqliteOpen::stopWaitingWhen(db, &progress->cancelled);
    if (progress)
        progress->waiting = true;
    const bool begun = control.exec(m_engine.beginWrite());
    if (progress)
        progress->waiting = false;
    // Done before `begun` is looked at, so that on either outcome the connection, which stays open
    // for a file, keeps no pointer into the caller's progress object.
    if (stoppable)
        SqliteOpen::stopWaitingWhen(db, nullptr);
    if (!begun)
        return {m_engine.statusOf(control.lastError()), {}};
    // `failed` is worked out before the ROLLBACK runs. That matters when it comes from
    // control.lastError(), which the next exec on `control` replaces. The caller gets the first
    // failure, whatever the ROLLBACK gives.
    const auto rollBack = [&control](const DatabaseStatus &failed) {
        control.exec(QStringLiteral("ROLLBACK"));
        return HolidayAnswer<HolidayService::AddCounts>{failed, {}};
    };
    QSet<QString> keys;
    if (const DatabaseStatus status = presentKeys(keys); !status)
        return rollBack(status);
    const ImportPlan plan = PlanImport(keys, holidays);
    if (progress)
        progress->total = int(plan.toAdd.size());
    // An empty optional means carry on; a status ends the insert and becomes the result after the
    // rollback.
    const SqliteBulkRows::RowLook look = [progress](int row) -> std::optional<DatabaseStatus> {
        if (!progress)
            return std::nullopt;
        progress->done = row;
        if (!progress->cancelled)
            return std::nullopt;
        return DatabaseStatus::failure(DatabaseStatus::Code::Failed,
                                       QCoreApplication::translate("DatabaseStatus", "it was cancelled"));
    };
    if (sqlite3 *handle = SqliteCollation::handleOf(db)) {
        if (const DatabaseStatus status = SqliteBulkRows::insert(handle, m_engine, plan.toAdd, look); !status)
            return rollBack(status);
    } else if (const DatabaseStatus status = insertRows(db, plan.toAdd, look); !status) {
        return rollBack(status);
    }
    // insertRows looks only once in RowsBetweenLooks rows, so a cancel after the last look, or in
    // a batch too short to have one, is caught here before the commit.
    if (progress && progress->cancelled)
        return rollBack(DatabaseStatus::failure(DatabaseStatus::Code::Failed,
                                                QCoreApplication::translate("DatabaseStatus", "it was cancelled")));
    if (!control.exec(QStringLiteral("COMMIT")))
        return rollBack(m_engine.statusOf(control.lastError()));
    answer.value = {int(plan.toAdd.size()), plan.alreadyThere};
    return answer;
}

// Runs inside the caller's transaction and leaves the rollback to it, so a failure may leave
// earlier rows inserted until then.
DatabaseStatus HolidayServiceWrites::insertRows(QSqlDatabase &db, const std::vector<Holiday> &holidays,
                                                const SqliteBulkRows::RowLook &look)
{
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                                       "VALUES (?, ?, ?, ?, ?)")))
        return m_engine.statusOf(insert.lastError());
    using HolidayFields::Kind;
    int row = 0;
    for (const Holiday &holiday : holidays) {
        if (++row % SqliteBulkRows::RowsBetweenLooks == 0) {
            if (const auto stop = look(row))
                return *stop;
        }
        const QVariant date = holiday.Date ? QVariant(*holiday.Date) : QVariant();
        // Worked out from Date rather than taken from holiday.MonthDay, so the two stored columns
        // agree; both are null for an undated holiday.
        const QVariant monthDay = holiday.Date ? QVariant(MonthDayOf(*holiday.Date)) : QVariant();
        insert.bindValue(0, m_engine.toStored(Kind::Text, holiday.Description));
        insert.bindValue(1, m_engine.toStored(Kind::Date, date));
        insert.bindValue(2, m_engine.toStored(Kind::Flag, holiday.DayOff));
        insert.bindValue(3, m_engine.toStored(Kind::Flag, holiday.Recurring));
        insert.bindValue(4, m_engine.toStored(Kind::Date, monthDay));
        if (!insert.exec())
            return m_engine.statusOf(insert.lastError());
    }
    return DatabaseStatus::success();
}

// `each` returns false to stop early, which still counts as success. It must not call this
// object's other bulk functions: on a server the inner call's guard would close the connection
// still being read.
DatabaseStatus HolidayServiceWrites::forEachHoliday(const std::function<bool(const Holiday &)> &each)
{
    const auto closed = closeBulkOnServer();
    if (const DatabaseStatus status = openBulkConnection(); !status)
        return status;
    QSqlDatabase db = QSqlDatabase::database(m_bulkConnection, false);
    if (sqlite3 *handle = SqliteCollation::handleOf(db))
        return SqliteBulkRows::forEach(handle, m_engine, each);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Counter, Description, Date, DayOff, Recurring, MonthDay FROM Holidays "
                                   "ORDER BY Counter")))
        return m_engine.statusOf(query.lastError());
    using HolidayFields::Kind;
    // One object serves all rows, each field overwritten in turn, so `each` must copy what it
    // wants to keep, as allHolidays does.
    Holiday holiday;
    while (query.next()) {
        holiday.Counter = query.value(0).toLongLong();
        holiday.Description = query.value(1).toString();
        const QVariant date = m_engine.fromStored(Kind::Date, query.value(2));
        holiday.Date = date.isNull() ? std::nullopt : std::optional<QDate>(date.toDate());
        holiday.DayOff = m_engine.fromStored(Kind::Flag, query.value(3)).toBool();
        holiday.Recurring = m_engine.fromStored(Kind::Flag, query.value(4)).toBool();
        const QVariant monthDay = m_engine.fromStored(Kind::Date, query.value(5));
        holiday.MonthDay = monthDay.isNull() ? std::nullopt : std::optional<QDate>(monthDay.toDate());
        if (!each(holiday))
            break;
    }
    if (query.lastError().isValid())
        return m_engine.statusOf(query.lastError());
    query.finish();
    return DatabaseStatus::success();
}

HolidayAnswer<std::vector<Holiday>> HolidayServiceWrites::allHolidays()
{
    HolidayAnswer<std::vector<Holiday>> answer;
    answer.status = forEachHoliday([&answer](const Holiday &holiday) {
        answer.value.push_back(holiday);
        return true;
    });
    // A read that fails midway has already handed over some rows; they are dropped so that a
    // failed answer does not carry part of the table.
    if (!answer)
        answer.value.clear();
    return answer;
}
