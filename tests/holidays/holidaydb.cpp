/*
 * Builds and inspects holiday database files by piping SQL into the sqlite3 command line program.
 * Failures to start, to end or to run the SQL come back as text in the form "<failed: ...>", so a
 * caller comparing the output with expected rows sees the reason.
 */
#include "holidays/holidaydb.h"

#include "holidays/holiday.h"
#include "holidays/recordset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace HolidayDb {

QString sqlite(const QString &path, const QString &sql, int timeoutMs)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), path});
    if (!shell.waitForStarted(5000))
        return QStringLiteral("<failed: sqlite3 did not start>");
    shell.write(sql.toUtf8());
    // sqlite3 reads statements until its input ends, so without this it would wait for more until
    // the timeout.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(timeoutMs))
        return QStringLiteral("<failed: sqlite3 did not end>");
    if (shell.exitCode() != 0)
        return QStringLiteral("<failed: ") + QString::fromUtf8(shell.readAllStandardError()).trimmed() + QLatin1Char('>');
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

void createFixture(const QString &path)
{
    QFile fixture(QStringLiteral(ORV_TEST_DATA "/holidays-fixture.sql"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    ASSERT_EQ(sqlite(path, QString::fromUtf8(fixture.readAll())), QString());
}

QList<qint64> countersOf(const RecordSet &set)
{
    QList<qint64> counters;
    for (int row = 0; row < set.recordCount(); ++row)
        counters << set.fieldAt(row, HolidayFields::Counter).toLongLong();
    return counters;
}

} // namespace HolidayDb
