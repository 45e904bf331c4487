#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Helpers of the holiday tests: the sqlite3 shell as the other program, and
// database files in a directory of the test's own.
class RecordSet;

namespace HolidayDb {

// Runs SQL through the sqlite3 shell on a file; returns its output trimmed, or
// "<failed: ...>" with the error text.
QString sqlite(const QString &path, const QString &sql);

// A copy of tests/data/holidays-fixture.sql as a database file at `path`.
void createFixture(const QString &path);

// The Counters of a query's rows, in order.
QList<qint64> countersOf(const RecordSet &set);

} // namespace HolidayDb
