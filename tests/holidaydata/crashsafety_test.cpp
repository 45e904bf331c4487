// A program adding holidays killed at random moments: the file stays sound and
// every add that returned is in it.

#include "holidaydata/holidaydb.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The runs share one file, so each adder opens what the previous kill left behind.
TEST(CrashSafety, KilledAddersLoseNoReturnedAddAndLeaveASoundFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holidays.mdb"));
    const QString adder =
        QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("holiday_adder"));
    // The fixed seed repeats the same delays each time the test runs, though where a kill lands
    // still depends on timing.
    QRandomGenerator random(19940601);
    QSet<qint64> returned;
    constexpr int Runs = 40;
    for (int run = 0; run < Runs; ++run) {
        QProcess process;
        process.start(adder, {path});
        ASSERT_TRUE(process.waitForStarted(5000));
        // From before the first add to well into a stream of them.
        QThread::msleep(random.bounded(5, 160));
        process.kill();
        process.waitForFinished(5000);
        // The adder writes a Counter only after its add returned. A kill between the two leaves a
        // row in the file that is missing from this set, so only returned adds can be checked.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                returned.insert(line.toLongLong());
        }
        ASSERT_TRUE(process.readAllStandardError().isEmpty()) << "run " << run;
    }
    // Without this, adders killed before their first add would pass with nothing checked. More
    // than 40 Counters means over one add per run on average.
    EXPECT_GT(returned.size(), Runs) << "the adds hardly ran";

    EXPECT_EQ(HolidayDb::sqlite(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    QSet<qint64> stored;
    for (const QString &counter : HolidayDb::sqlite(path, QStringLiteral("SELECT Counter FROM Holidays;"))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        stored.insert(counter.toLongLong());
    // Only this direction counts: stored rows that were never reported are allowed.
    const QSet<qint64> lost = returned - stored;
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " returned adds are missing";
}

} // namespace
