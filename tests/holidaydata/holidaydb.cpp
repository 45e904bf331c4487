#include "holidaydata/holidaydb.h"

#include "holidaydata/holiday.h"
#include "holidaydata/recordset.h"
#include "common/freshdatabase.h"

#include <gtest/gtest.h>

#include <QFile>

namespace HolidayDb {

QString sqlite(const QString &path, const QString &sql)
{
    const TestSupport::SqlResult result = TestSupport::runSql(path, sql);
    if (result.exitCode != 0)
        return QStringLiteral("<failed: ") + result.err.trimmed() + QLatin1Char('>');
    return result.out.trimmed();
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
