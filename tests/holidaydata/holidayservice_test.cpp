// The holiday service: its questions answered from the fixture table as values,
// each question apart from the others, and a database it cannot use.

#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/recordset/recordset.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Fixture (tests/data/holidays-fixture.sql): see holidayqueries_test.cpp.
class HolidayServiceTest : public testing::Test
{
protected:
    // GoogleTest makes a new object for each test, so each gets a fresh file and may write to it
    // without touching the others.
    void SetUp() override
    {
        // The ending is just a name; the file is an SQLite database, which the sqlite3 shell also
        // opens below.
        path = dir.filePath(QStringLiteral("holidays.mdb"));
        HolidayDb::createFixture(path);
    }

    // HolidayDb::countersOf reads a record set; this one takes the values a service answer holds
    // and keeps their order.
    static QList<qint64> countersOf(const QVector<Holiday> &holidays)
    {
        QList<qint64> counters;
        for (const Holiday &h : holidays)
            counters << h.Counter;
        return counters;
    }

    // Deletes the folder when the test object goes, after the services, which are locals of the
    // test bodies.
    QTemporaryDir dir;
    QString path;
};

TEST_F(HolidayServiceTest, RangeAndDayQuestionsGiveTheHolidaysAsValues)
{
    HolidayService service(path);
    // The answers are filled in while the table is being built, so all questions have been asked
    // before the first is checked. An answer that changed with a later question would show up
    // here.
    struct Case
    {
        const char *name;
        HolidayAnswer<QVector<Holiday>> answer;
        QList<qint64> counters;
    };
    // clang-format off
    const Case cases[] = {
        {"December 1994, by date",         service.holidaysBetween(QDate(1994, 12, 1), QDate(1994, 12, 31)), {7, 8, 11}},
        {"one day as a range",             service.holidaysBetween(QDate(1994, 6, 15), QDate(1994, 6, 15)),  {5, 6}},
        {"a range without holidays",       service.holidaysBetween(QDate(1994, 7, 1), QDate(1994, 7, 31)),   {}},
        {"dated on the day",               service.holidaysDatedOn(QDate(1995, 1, 1)),                       {12}},
        {"dated only: not the recurring",  service.holidaysDatedOn(QDate(1996, 7, 4)),                       {}},
        {"on a day: dated and recurring",  service.holidaysOn(QDate(1995, 1, 1)),                            {1, 12}},
        {"recurring in every year",        service.holidaysOn(QDate(2030, 7, 4)),                            {4}},
        {"29 February's on 1 March",       service.holidaysOn(QDate(1995, 3, 1)),                            {3}},
        {"and on its own date",            service.holidaysOn(QDate(1996, 2, 29)),                           {3}},
        {"not on another 29 February",     service.holidaysOn(QDate(2000, 2, 29)),                           {}},
        {"a dated one only in its year",   service.holidaysOn(QDate(1995, 12, 26)),                          {}},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Checked apart from the rows, because several cases expect an empty list and a failed
        // question could look the same.
        EXPECT_TRUE(c.answer.status.ok()) << c.name;
        EXPECT_EQ(countersOf(c.answer.value), c.counters) << c.name;
    }
    const auto christmas = service.holidaysOn(QDate(2001, 12, 25));
    // Must hold before value[0] is read.
    ASSERT_EQ(christmas.value.size(), 1);
    EXPECT_EQ(christmas.value[0].Description, QStringLiteral("Christmas Day"));
    // The holiday keeps its stored date of 1994 although the question was about 2001; the caller
    // has to know the day it asked for.
    EXPECT_EQ(christmas.value[0].Date, QDate(1994, 12, 25));
    EXPECT_TRUE(christmas.value[0].DayOff);
    EXPECT_TRUE(christmas.value[0].Recurring);
}

TEST_F(HolidayServiceTest, DatedDaysAndTheRecurringListDoNotSeeEachOthersRows)
{
    // One service answers all the questions below, so any result it shared between them would be
    // seen.
    HolidayService service(path);
    const auto june = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
    // Another question in between must leave the month's answer alone.
    const auto recurring = service.recurringHolidays();
    // Asked after the two answers that are checked below, and about a day that is both dated and
    // recurring.
    const auto day = service.holidaysOn(QDate(1994, 12, 25));
    ASSERT_TRUE(june);
    ASSERT_TRUE(recurring);
    ASSERT_TRUE(day);
    EXPECT_EQ(june.value, std::vector<QDate>{QDate(1994, 6, 15)}); // two holidays, one day
    // Dates in the reference year 1994, sorted; Leap Day stands on 1 March.
    EXPECT_EQ(recurring.value.RecurringDates,
              (std::vector<QDate>{QDate(1994, 1, 1), QDate(1994, 3, 1), QDate(1994, 7, 4), QDate(1994, 12, 25)}));
    EXPECT_EQ(recurring.value.RecurringCounters, (std::vector<qint64>{1, 3, 4, 7}));

    // Every question reads the table anew: another program's row shows at once.
    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("INSERT INTO Holidays (Description, Date) "
                                               "VALUES ('Shell Day', '1994-06-25');")),
              QString());
    // The same service object is asked again, so an answer remembered from the first time would
    // lack the 25th.
    EXPECT_EQ(service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30)).value,
              (std::vector<QDate>{QDate(1994, 6, 15), QDate(1994, 6, 25)}));
}

// The list keeps, for each month and day, the first recurring holiday by date
// whose date reads: 29 February's on 1 March with it, and a stored date that
// does not read (year 0, written by another program) never hides the others
// of its day. Only recurring holidays count.
TEST_F(HolidayServiceTest, TheRecurringListKeepsEachDaysFirstHolidayThatReads)
{
    // The helper returns the shell's output, or a text starting with <failed, so an empty string
    // means that the statements ran and printed nothing.
    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("DELETE FROM Holidays; "
                                               "INSERT INTO Holidays (Counter, Description, Date, Recurring) VALUES "
                                               "(10, 'a', '2001-07-04', -1), (11, 'b', '1990-07-04', -1), "
                                               "(12, 'c', '1995-07-04', -1), (13, 'd', '1980-07-04', 0), "
                                               "(20, 'e', '1996-02-29', -1), (21, 'f', '1993-03-01', -1), "
                                               "(30, 'g', '0000-12-25', -1), (31, 'h', '1994-12-25', -1), "
                                               "(40, 'i', NULL, -1);")),
              QString());
    HolidayService service(path);
    const auto recurring = service.recurringHolidays();
    ASSERT_TRUE(recurring);
    // Row 40 has no date and gets no entry; rows 20 and 21 share 1 March.
    EXPECT_EQ(recurring.value.RecurringDates,
              (std::vector<QDate>{QDate(1994, 3, 1), QDate(1994, 7, 4), QDate(1994, 12, 25)}));
    // For 4 July, 11 of 1990 comes before 12 of 1995 and 10 of 2001, while 13 of 1980 is not
    // recurring. For 1 March, 21 of 1993 comes before 20 of 1996. For Christmas, 30 has the year
    // 0, which QDate does not know, so 31 stands.
    EXPECT_EQ(recurring.value.RecurringCounters, (std::vector<qint64>{21, 11, 31}));
}

// The days with holidays come from a table of days that triggers keep; every
// way another program writes must leave the answer the table itself gives.
TEST_F(HolidayServiceTest, DatedDaysFollowEveryWriteOfAnotherProgram)
{
    HolidayService service(path);
    // Joins the days with commas in ISO form to match what group_concat prints. It does not look
    // at the status: a failed question would give an empty text.
    auto answered = [&service] {
        QStringList days;
        for (const QDate &day : service.datedDaysBetween(QDate(1990, 1, 1), QDate(2010, 12, 31)).value)
            days << day.toString(Qt::ISODate);
        return days.join(QLatin1Char(','));
    };
    // The expected answer, read by the sqlite3 shell straight from Holidays and not from the table
    // of days. The inner query removes duplicates and sorts before the dates are joined.
    auto inTable = [this] {
        return HolidayDb::sqlite(path,
                                 QStringLiteral("SELECT group_concat(Date) FROM (SELECT DISTINCT Date FROM "
                                                "Holidays WHERE Date >= '1990-01-01' AND Date <= '2010-12-31' "
                                                "ORDER BY Date);"));
    };
    // Two empty texts would compare equal and prove nothing, so the fixture must give some days
    // first.
    ASSERT_FALSE(answered().isEmpty());
    EXPECT_EQ(answered(), inTable());
    // clang-format off
    const struct { const char *name; const char *sql; } writes[] = {
        {"a second holiday on a day",   "INSERT INTO Holidays (Description, Date) VALUES ('Again', '1994-06-15');"},
        {"a new day",                   "INSERT INTO Holidays (Description, Date) VALUES ('New', '1994-06-20');"},
        {"one of two removed",          "DELETE FROM Holidays WHERE Description = 'Again';"},
        {"the last of a day removed",   "DELETE FROM Holidays WHERE Description = 'New';"},
        {"moved to another day",        "UPDATE Holidays SET Date = '1994-06-21' WHERE Counter = 5;"},
        {"its date taken away",         "UPDATE Holidays SET Date = NULL WHERE Counter = 6;"},
        {"a date given back",           "UPDATE Holidays SET Date = '1994-06-22' WHERE Counter = 6;"},
        {"replaced by Counter",         "REPLACE INTO Holidays (Counter, Description, Date) VALUES (12, 'R', '1994-06-23');"},
        {"insert or replace",           "INSERT OR REPLACE INTO Holidays (Counter, Description, Date) VALUES (6, 'S', '1994-06-24');"},
        {"update or replace",           "UPDATE OR REPLACE Holidays SET Counter = 5 WHERE Counter = 6;"},
        {"all of one year removed",     "DELETE FROM Holidays WHERE Date LIKE '1995-%';"},
        {"without the table of days",   "DROP TRIGGER HolidayDaysAdded; DROP TRIGGER HolidayDaysChanged; "
                                        "DROP TRIGGER HolidayDaysRemoved; DROP TABLE HolidayDays; "
                                        "INSERT INTO Holidays (Description, Date) VALUES ('Late', '1994-06-28');"},
    };
    // clang-format on
    for (const auto &write : writes) {
        // The writes build on one another and must stay in this order: Counter 6 loses its date
        // before it gets one back, and it is then replaced and renumbered to 5, which removes the
        // old 5. A failed write stops the test, as those after it would start from the wrong rows.
        ASSERT_EQ(HolidayDb::sqlite(path, QString::fromUtf8(write.sql)), QString()) << write.name;
        // The replacing writes are the hard ones: SQLite fires delete triggers for a row that
        // REPLACE pushes out only when recursive_triggers is on, yet its old day must go from the
        // answer. After the last write there is no table of days left, and the answer must still
        // be right.
        EXPECT_EQ(answered(), inTable()) << write.name;
    }
}

TEST_F(HolidayServiceTest, ADatabaseItCannotUseAnswersWithTheCauseAndNoValues)
{
    const QString broken = dir.filePath(QStringLiteral("broken.mdb"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 26 bytes a hundred times, 2600 in all, without the header of an SQLite file. The file must
    // have content, since SQLite takes an empty one for a new database.
    file.write(QByteArray("Standard Jet DB holidays\r\n").repeated(100));
    // Closing writes out what QFile still buffers, before the service opens the file.
    file.close();
    HolidayService service(broken);
    // Three kinds of question, because each has to report the failure in its own answer.
    const auto days = service.datedDaysBetween(QDate(1994, 6, 1), QDate(1994, 6, 30));
    const auto on = service.holidaysOn(QDate(1994, 6, 15));
    const auto recurring = service.recurringHolidays();
    EXPECT_EQ(days.status.code, DatabaseStatus::Code::NotADatabase);
    EXPECT_EQ(on.status.code, DatabaseStatus::Code::NotADatabase);
    EXPECT_EQ(recurring.status.code, DatabaseStatus::Code::NotADatabase);
    // The values look just like those of a table without holidays, so a caller must check the
    // status to tell the two apart.
    EXPECT_TRUE(days.value.empty());
    EXPECT_TRUE(on.value.isEmpty());
    EXPECT_EQ(recurring.value.RecurringLast(), -1);
}

} // namespace

// Another connection that opens the file and reads (the schedule, a second
// calendar) changes nothing: the calendar must not read its recurring list
// again for it, as it must after a real write.
TEST_F(HolidayServiceTest, AnotherConnectionOpeningIsNoChangeAWriteIs)
{
    HolidayService service(path);
    // A question comes first, so that the service has opened the file before it is asked about
    // changes.
    ASSERT_TRUE(service.recurringHolidays().status.ok());
    ASSERT_TRUE(service.seesChangesElsewhere());
    // The record set is made inside the lambda and is gone when it returns, so each call acts as a
    // new reader opening the file.
    const auto openAndRead = [this] {
        RecordSet reader;
        reader.setDatabaseName(path);
        reader.setRecordSource(QStringLiteral("SELECT * FROM Holidays ORDER BY Date"));
        return reader.refresh().ok();
    };
    // The first reader of the file may make its indexes, a write of its own.
    ASSERT_TRUE(openAndRead());
    (void)service.changedElsewhere();
    // The second opening finds the indexes already there and has nothing left to write, which
    // makes it the pure read that the test is about.
    ASSERT_TRUE(openAndRead());
    // The call whose result was thrown away took up any change by the first reader, so this one
    // speaks for the second opening alone.
    EXPECT_FALSE(service.changedElsewhere()) << "an opening reader counted as a change";
    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('New', "
                                               "'1994-06-20');")),
              QString());
    // The insert came from the sqlite3 shell after the last call, so it must be reported now.
    EXPECT_TRUE(service.changedElsewhere()) << "a write of another program went unseen";
}
