#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"

#include <QSet>
#include <QString>

#include <vector>

class DatabaseEngine;

// Many holidays into the holiday database at once, and all of them out. A
// connection of its own, opened through the engine's open path (WAL, the busy
// timeout, the table made in a new file), so it works while the calendar and
// the schedule have the same file open. Windowless; results say what failed.
class HolidayWriter
{
public:
    struct Counts
    {
        int added = 0;
        int alreadyThere = 0;
    };

    explicit HolidayWriter(const QString &databaseFile);
    HolidayWriter(const QString &databaseFile, const DatabaseEngine &engine);
    ~HolidayWriter();
    HolidayWriter(const HolidayWriter &) = delete;
    HolidayWriter &operator=(const HolidayWriter &) = delete;

    // What add() would do now, without writing.
    DatabaseStatus plan(const std::vector<Holiday> &holidays, Counts &counts);
    // One write transaction: the holidays not yet there are stored, the others
    // counted; on any failure nothing is stored.
    DatabaseStatus add(const std::vector<Holiday> &holidays, Counts &counts);
    // Every holiday, in the order they were added.
    DatabaseStatus readAll(std::vector<Holiday> &holidays);

private:
    DatabaseStatus ensureOpen();
    DatabaseStatus presentKeys(QSet<QString> &keys);

    const DatabaseEngine &m_engine;
    QString m_file;
    QString m_connection;
    bool m_open = false;
};
