// Adds holidays to a database as fast as it can and prints the Counter of each
// add that has returned, until it is killed. The crash test's victim.
//   holiday_adder DATABASE        (a file, or a PostgreSQL connection string)

#include "holidaydata/holidayoperations.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/engines/databaseengine.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    // As the settings would name a server.
    if (database.contains(QLatin1Char('=')))
        UseDatabaseServer(database);
    RecordSet set;
    set.setDatabaseName(database);
    set.setRecordSource(QStringLiteral("Select * from Holidays Where (Counter < 0)"));
    if (!set.refresh()) {
        std::fprintf(stderr, "holiday_adder: %s\n", qPrintable(set.status().cause));
        return 1;
    }
    for (int i = 0;; ++i) {
        const NewHolidayEntry entry{QStringLiteral("Added holiday %1").arg(i),
                                    QStringLiteral("1995-07-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), i % 2 == 0,
                                    i % 3 == 0};
        if (const DatabaseStatus status = AppendHoliday(set, entry); !status) {
            std::fprintf(stderr, "holiday_adder: %s\n", qPrintable(status.cause));
            return 1;
        }
        // Unbuffered: a line is out before the next add starts.
        const QByteArray line = QByteArray::number(*set.counter()) + '\n';
        if (::write(1, line.constData(), size_t(line.size())) < 0)
            return 1;
    }
}
