#include "holidaydata/holidayservice.h"

#include "holidaydata/databaseengine.h"
#include "holidaydata/holidayimport.h"

#include <QAtomicInt>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// The service's many-at-once reads and writes: a connection of their own,
// opened through the engine's open path (WAL, the busy timeout, the table made
// in a new file), so that they work while the calendar and the schedule have
// the file open.

namespace {

QString uniqueConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("orvan-bulk-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

DatabaseStatus HolidayService::openBulkConnection()
{
    if (m_bulkOpen)
        return DatabaseStatus::success();
    if (m_bulkConnection.isEmpty())
        m_bulkConnection = uniqueConnectionName();
    QSqlDatabase db = QSqlDatabase::contains(m_bulkConnection)
        ? QSqlDatabase::database(m_bulkConnection, false)
        : QSqlDatabase::addDatabase(m_engine.driverName(), m_bulkConnection);
    const DatabaseStatus status = m_engine.open(db, m_databaseName);
    m_bulkOpen = status.ok();
    return status;
}

QScopeGuard<std::function<void()>> HolidayService::closeBulkOnServer()
{
    // Not kept open on a server, where every calendar's connections count.
    return qScopeGuard(std::function<void()>([this] {
        if (!m_engine.isFile())
            closeBulkConnection();
    }));
}

void HolidayService::closeBulkConnection()
{
    if (m_bulkConnection.isEmpty() || !QSqlDatabase::contains(m_bulkConnection))
        return;
    QSqlDatabase::database(m_bulkConnection, false).close();
    QSqlDatabase::removeDatabase(m_bulkConnection);
    m_bulkOpen = false;
}

DatabaseStatus HolidayService::presentKeys(QSet<QString> &keys)
{
    QSqlQuery query(QSqlDatabase::database(m_bulkConnection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Description, Date, Recurring FROM Holidays")))
        return m_engine.statusOf(query.lastError());
    while (query.next()) {
        const QVariant date = m_engine.fromStored(HolidayFields::Kind::Date, query.value(1));
        keys.insert(DuplicateKey(query.value(0).toString(),
                                 date.isNull() ? std::nullopt : std::optional<QDate>(date.toDate()),
                                 m_engine.fromStored(HolidayFields::Kind::Flag, query.value(2)).toBool()));
    }
    if (query.lastError().isValid())
        return m_engine.statusOf(query.lastError());
    query.finish();
    return DatabaseStatus::success();
}

HolidayAnswer<HolidayService::AddCounts> HolidayService::countNewHolidays(const std::vector<Holiday> &holidays)
{
    const auto closed = closeBulkOnServer();
    HolidayAnswer<AddCounts> answer{openBulkConnection(), {}};
    if (!answer)
        return answer;
    QSet<QString> keys;
    if (answer.status = presentKeys(keys); !answer)
        return answer;
    const ImportPlan plan = PlanImport(keys, holidays);
    answer.value = {int(plan.toAdd.size()), plan.alreadyThere};
    return answer;
}

HolidayAnswer<HolidayService::AddCounts> HolidayService::addHolidays(const std::vector<Holiday> &holidays)
{
    const auto closed = closeBulkOnServer();
    HolidayAnswer<AddCounts> answer{openBulkConnection(), {}};
    if (!answer)
        return answer;
    QSqlDatabase db = QSqlDatabase::database(m_bulkConnection, false);
    QSqlQuery control(db);
    // The keys are read inside the write transaction, so that nothing another
    // program adds in between is added twice.
    if (!control.exec(m_engine.beginWrite()))
        return {m_engine.statusOf(control.lastError()), {}};
    const auto rollBack = [&control](const DatabaseStatus &failed) {
        control.exec(QStringLiteral("ROLLBACK"));
        return HolidayAnswer<AddCounts>{failed, {}};
    };
    QSet<QString> keys;
    if (const DatabaseStatus status = presentKeys(keys); !status)
        return rollBack(status);
    const ImportPlan plan = PlanImport(keys, holidays);
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
                                       "VALUES (?, ?, ?, ?, ?)")))
        return rollBack(m_engine.statusOf(insert.lastError()));
    using HolidayFields::Kind;
    for (const Holiday &holiday : plan.toAdd) {
        const QVariant date = holiday.Date ? QVariant(*holiday.Date) : QVariant();
        const QVariant monthDay = holiday.Date ? QVariant(MonthDayOf(*holiday.Date)) : QVariant();
        insert.bindValue(0, m_engine.toStored(Kind::Text, holiday.Description));
        insert.bindValue(1, m_engine.toStored(Kind::Date, date));
        insert.bindValue(2, m_engine.toStored(Kind::Flag, holiday.DayOff));
        insert.bindValue(3, m_engine.toStored(Kind::Flag, holiday.Recurring));
        insert.bindValue(4, m_engine.toStored(Kind::Date, monthDay));
        if (!insert.exec())
            return rollBack(m_engine.statusOf(insert.lastError()));
    }
    if (!control.exec(QStringLiteral("COMMIT")))
        return rollBack(m_engine.statusOf(control.lastError()));
    answer.value = {int(plan.toAdd.size()), plan.alreadyThere};
    return answer;
}

HolidayAnswer<std::vector<Holiday>> HolidayService::allHolidays()
{
    const auto closed = closeBulkOnServer();
    HolidayAnswer<std::vector<Holiday>> answer{openBulkConnection(), {}};
    if (!answer)
        return answer;
    QSqlQuery query(QSqlDatabase::database(m_bulkConnection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT Counter, Description, Date, DayOff, Recurring, MonthDay FROM Holidays "
                                   "ORDER BY Counter")))
        return {m_engine.statusOf(query.lastError()), {}};
    using HolidayFields::Kind;
    while (query.next()) {
        Holiday holiday;
        holiday.Counter = query.value(0).toLongLong();
        holiday.Description = query.value(1).toString();
        if (const QVariant date = m_engine.fromStored(Kind::Date, query.value(2)); !date.isNull())
            holiday.Date = date.toDate();
        holiday.DayOff = m_engine.fromStored(Kind::Flag, query.value(3)).toBool();
        holiday.Recurring = m_engine.fromStored(Kind::Flag, query.value(4)).toBool();
        if (const QVariant monthDay = m_engine.fromStored(Kind::Date, query.value(5)); !monthDay.isNull())
            holiday.MonthDay = monthDay.toDate();
        answer.value.push_back(std::move(holiday));
    }
    if (query.lastError().isValid())
        return {m_engine.statusOf(query.lastError()), {}};
    query.finish();
    return answer;
}
