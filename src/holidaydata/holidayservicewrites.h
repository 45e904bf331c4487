#pragma once

#include "holidaydata/engines/sqlite/sqlitebulkrows.h"
#include "holidaydata/holidayservice.h"

#include <QScopeGuard>

#include <functional>

struct BulkProgress;
class QSqlDatabase;

// The service's many-at-once reads and writes: a connection of their own,
// opened through the engine's open path (WAL, the busy timeout, the table made
// in a new file) at the first of them and closed with this object, so that
// they work while the calendar and the schedule have the file open.
class HolidayServiceWrites
{
public:
    HolidayServiceWrites(const DatabaseEngine &engine, const QString &databaseName);
    ~HolidayServiceWrites();
    HolidayServiceWrites(const HolidayServiceWrites &) = delete;
    HolidayServiceWrites &operator=(const HolidayServiceWrites &) = delete;

    // As HolidayService's functions of the same names.
    HolidayAnswer<HolidayService::AddCounts> addHolidays(const std::vector<Holiday> &holidays,
                                                         BulkProgress *progress = nullptr);
    HolidayAnswer<HolidayService::AddCounts> countNewHolidays(const std::vector<Holiday> &holidays);
    HolidayAnswer<std::vector<Holiday>> allHolidays();
    DatabaseStatus forEachHoliday(const std::function<bool(const Holiday &)> &each);

private:
    DatabaseStatus openBulkConnection();
    // The rows one statement each, through Qt SQL, for an engine other than SQLite.
    DatabaseStatus insertRows(QSqlDatabase &db, const std::vector<Holiday> &holidays,
                              const SqliteBulkRows::RowLook &look);
    // The duplicate keys (DuplicateKey) of the table's holidays.
    DatabaseStatus presentKeys(QSet<QString> &keys);
    void closeBulkConnection();
    // Closes the connection when the guard goes, on a server only.
    [[nodiscard]] QScopeGuard<std::function<void()>> closeBulkOnServer();

    const DatabaseEngine &m_engine;
    const QString m_databaseName;
    QString m_bulkConnection;
    bool m_bulkOpen = false;
};
