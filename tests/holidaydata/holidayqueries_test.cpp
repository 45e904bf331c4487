// The schedule's query texts, and the rows each returns from the fixture table.

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/ordering/keyedselection.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/recurringlist.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <sstream>
#include <tuple>

namespace {

using S = HolidayQueryState;

// One row of the table below. The four fields from selectWhich to descending become the
// HolidayQueryState, current supplies the year or month the date range is cut from, and the last
// two hold what must come out.
struct QueryCase
{
    const char *name;
    int selectWhich;
    bool daysOffOnly;
    int sortBy;
    bool descending;
    QDate current;
    // Compared on SQLite alone; on the server the wording differs and the rows are what count.
    const char *sql;
    // The expected rows in their exact order, ties included: 5 stands before 6 in AllByDate
    // because both fall on 15 June 1994 and Ä sorts before B.
    QList<qint64> counters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QueryCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const QueryCase &c, std::ostream *os)
{
    *os << c.name;
}

// The AllHolidays texts hold no date, so this value has no effect there; CurrentYear turns it into
// 1 January to 31 December 1994, CurrentMonth into 1 to 30 June.
const QDate June1994(1994, 6, 1);

// Fixture (tests/data/holidays-fixture.sql), Counter: description, date, day off, recurring
//  1 New Year's Day 1994-01-01 Y Y   2 easter Monday 1994-04-04 Y -   3 Leap Day 1996-02-29 - Y
//  4 Independence Day 1990-07-04 Y Y 5 Ärzte Day 1994-06-15 Y -       6 Board Meeting 1994-06-15 - -
//  7 Christmas Day 1994-12-25 Y Y    8 boxing day 1994-12-26 Y -      9 Undated (no date) - -
// 10 Carnival 1995-02-28 - -        11 Year End 1994 1994-12-31 - -   12 Hogmanay 1995-01-01 Y -
// Descriptions order as in a dictionary: Ä with A, letter case ignored; no date comes first.
// clang-format off
const QueryCase QueryCases[] = {
    {"AllByDate", S::AllHolidays, false, S::ByDate, false, June1994,
     "Select * from Holidays Order by Date, Description COLLATE LocaleNoCase",
     {9, 4, 1, 2, 5, 6, 7, 8, 11, 12, 10, 3}},
    {"AllByDateDesc", S::AllHolidays, false, S::ByDate, true, June1994,
     "Select * from Holidays Order by Date Desc, Description COLLATE LocaleNoCase",
     {3, 10, 12, 11, 8, 7, 5, 6, 2, 1, 4, 9}},
    {"AllByDescription", S::AllHolidays, false, S::ByDescription, false, June1994,
     "Select * from Holidays Order by Description COLLATE LocaleNoCase, Date",
     {5, 6, 8, 10, 7, 2, 12, 4, 3, 1, 9, 11}},
    {"AllByDescriptionDesc", S::AllHolidays, false, S::ByDescription, true, June1994,
     "Select * from Holidays Order by Description COLLATE LocaleNoCase Desc, Date",
     {11, 9, 1, 3, 4, 12, 2, 7, 10, 8, 6, 5}},
    {"AllByMonthDay", S::AllHolidays, false, S::ByMonthDay, false, June1994,
     "Select * from Holidays Order by MonthDay, Date, Description COLLATE LocaleNoCase",
     {9, 1, 12, 10, 3, 2, 5, 6, 4, 7, 8, 11}},
    {"AllByMonthDayDesc", S::AllHolidays, false, S::ByMonthDay, true, June1994,
     "Select * from Holidays Order by MonthDay Desc, Date, Description COLLATE LocaleNoCase",
     {11, 8, 7, 4, 5, 6, 2, 3, 10, 1, 12, 9}},
    {"AllByDayOff", S::AllHolidays, false, S::ByDayOff, false, June1994,
     "Select * from Holidays Order by -(DayOff<>0), Date",
     {4, 1, 2, 5, 7, 8, 12, 9, 6, 11, 10, 3}},
    {"AllByDayOffDesc", S::AllHolidays, false, S::ByDayOff, true, June1994,
     "Select * from Holidays Order by -(DayOff<>0) Desc, Date",
     {9, 6, 11, 10, 3, 4, 1, 2, 5, 7, 8, 12}},
    {"AllByRecurring", S::AllHolidays, false, S::ByRecurring, false, June1994,
     "Select * from Holidays Order by -(Recurring<>0), Description COLLATE LocaleNoCase",
     {7, 4, 3, 1, 5, 6, 8, 10, 2, 12, 9, 11}},
    {"AllByRecurringDesc", S::AllHolidays, false, S::ByRecurring, true, June1994,
     "Select * from Holidays Order by -(Recurring<>0) Desc, Description COLLATE LocaleNoCase",
     {5, 6, 8, 10, 2, 12, 9, 11, 7, 4, 3, 1}},
    {"AllDaysOffHasNoDateCondition", S::AllHolidays, true, S::ByDate, false, June1994,
     "Select * from Holidays Where (DayOff<>0) Order by Date, Description COLLATE LocaleNoCase",
     {4, 1, 2, 5, 7, 8, 12}},
    {"Year", S::CurrentYear, false, S::ByDate, false, June1994,
     "Select * from Holidays Where (Date>='1994-01-01' and Date<='1994-12-31') Order by Date, Description COLLATE LocaleNoCase",
     {1, 2, 5, 6, 7, 8, 11}},
    {"YearDaysOffByDateDesc", S::CurrentYear, true, S::ByDate, true, June1994,
     "Select * from Holidays Where ((Date>='1994-01-01' and Date<='1994-12-31') AND (DayOff<>0)) Order by Date Desc, Description COLLATE LocaleNoCase",
     {8, 7, 5, 2, 1}},
    {"Month", S::CurrentMonth, false, S::ByDate, false, June1994,
     "Select * from Holidays Where (Date>='1994-06-01' and Date<='1994-06-30') Order by Date, Description COLLATE LocaleNoCase",
     {5, 6}},
    {"MonthDaysOff", S::CurrentMonth, true, S::ByDate, false, June1994,
     "Select * from Holidays Where ((Date>='1994-06-01' and Date<='1994-06-30') AND (DayOff<>0)) Order by Date, Description COLLATE LocaleNoCase",
     {5}},
    {"DecemberEndsOn31st", S::CurrentMonth, false, S::ByDate, false, QDate(1994, 12, 9),
     "Select * from Holidays Where (Date>='1994-12-01' and Date<='1994-12-31') Order by Date, Description COLLATE LocaleNoCase",
     {7, 8, 11}},
    {"FebruaryOfLeapYear", S::CurrentMonth, false, S::ByDate, false, QDate(1996, 2, 10),
     "Select * from Holidays Where (Date>='1996-02-01' and Date<='1996-02-29') Order by Date, Description COLLATE LocaleNoCase",
     {3}},
    {"FebruaryOfCommonYear", S::CurrentMonth, false, S::ByDate, false, QDate(1995, 2, 10),
     "Select * from Holidays Where (Date>='1995-02-01' and Date<='1995-02-28') Order by Date, Description COLLATE LocaleNoCase",
     {10}},
};
// clang-format on

using HolidayDb::Engine;

// Every case on both engines: the same rows in the same order. The texts are SQLite's.
class BuildHolidaySqlCase : public testing::TestWithParam<std::tuple<QueryCase, Engine>>
{
protected:
    // Runs once before the first case, so all cases share two databases in place of making one
    // each. That works because the cases do nothing but read; a case that wrote would change the
    // rows of those after it. Both engines are prepared even when a filter picks the cases of one.
    static void SetUpTestSuite()
    {
        for (const Engine engine : HolidayDb::BothEngines) {
            // The enum value is the index: Sqlite 0, Postgres 1. Another engine in BothEngines
            // needs a longer array too.
            auto &fixture = fixtures[size_t(engine)];
            fixture.database = std::make_unique<HolidayDb::TestDatabase>(engine);
            fixture.database->createFixture();
            fixture.set = fixture.database->recordSet();
        }
    }
    // The fixtures are static and would otherwise live until the program exits, so both databases
    // are given up here.
    static void TearDownTestSuite()
    {
        for (auto &fixture : fixtures) {
            // The record set goes before the database it was made from.
            fixture.set.reset();
            fixture.database.reset();
        }
    }

    // Members are destroyed in reverse order of declaration, so with database declared first the
    // set is gone before it here as well.
    struct Fixture
    {
        std::unique_ptr<HolidayDb::TestDatabase> database;
        std::unique_ptr<RecordSet> set;
    };
    // Static because GoogleTest makes a new test object for each case, and the databases must
    // outlast them.
    static inline Fixture fixtures[2];
};

// The text is built for the engine under test, compared where the table states it, then run, so a
// text that reads right but sorts wrongly still fails.
TEST_P(BuildHolidaySqlCase, TextAndRows)
{
    const auto &[c, engine] = GetParam();
    const HolidayQueryState state{c.selectWhich, c.daysOffOnly, c.sortBy, c.descending};
    RecordSet &set = *fixtures[size_t(engine)].set;
    // The engine is an argument because the two need different SQL for the same order; see
    // ServerQueries below for the server's wording.
    const QString sql = BuildHolidaySql(state, c.current, set.engine());
    if (engine == Engine::Sqlite) {
        EXPECT_EQ(sql.toStdString(), c.sql);
    }

    set.setRecordSource(sql);
    // Stops the case on failure, since a comparison of rows would then hide the cause that is
    // printed here.
    ASSERT_TRUE(set.refresh()) << set.status().cause.toStdString();
    // A list comparison, so order counts: in AllByMonthDay Counter 3, dated 29 February 1996, must
    // come after 10 (28 February) and before 2 (4 April).
    EXPECT_EQ(HolidayDb::countersOf(set), c.counters);
}

// Eighteen cases times two engines give 36 tests.
INSTANTIATE_TEST_SUITE_P(Holidays, BuildHolidaySqlCase,
                         testing::Combine(testing::ValuesIn(QueryCases), testing::ValuesIn(HolidayDb::BothEngines)),
                         [](const auto &info) {
                             // GoogleTest accepts letters, digits and underscores in a test name
                             // and needs each name to be unique. The case name must keep to that,
                             // and the engine's printed text after it tells the two runs of a case
                             // apart.
                             std::ostringstream name;
                             name << std::get<0>(info.param).name << std::get<1>(info.param);
                             return name.str();
                         });

// Compares texts and runs none of them, so the connection string need not lead to a server.
TEST(ServerQueries, TextsPutEmptyValuesFirstAndSortDescriptionsByTheServersCollation)
{
    const PostgresEngine server(QStringLiteral("host=/tmp dbname=office"));
    HolidayQueryState state{S::CurrentYear, true, S::ByDescription, true};
    // PostgreSQL counts NULL as larger than every value, SQLite as smaller. The NULLS clauses
    // bring the server to SQLite's order: first when ascending, last when descending. Counter at
    // the end settles ties, so the order of the rows is fully determined.
    EXPECT_EQ(BuildHolidaySql(state, June1994, server).toStdString(),
              "Select * from Holidays Where ((Date>='1994-01-01' and Date<='1994-12-31') AND (DayOff<>0)) "
              "Order by lower(Description COLLATE \"en-x-icu\") Desc NULLS LAST, Date NULLS FIRST, Counter");
    state = {S::AllHolidays, false, S::ByDayOff, false};
    // False sorts before true in PostgreSQL, so (DayOff=0) puts days off first, as -(DayOff<>0)
    // does in SQLite with -1 before 0.
    EXPECT_EQ(BuildHolidaySql(state, June1994, server).toStdString(),
              "Select * from Holidays Order by (DayOff=0) NULLS FIRST, Date NULLS FIRST, Counter");
    const auto keyed = KeyedSelection::parse(BuildHolidaySql(state, June1994, server));
    ASSERT_TRUE(keyed);
    // The argument true asks for the opposite order, in which each term turns round along with its
    // NULLS clause: Date NULLS FIRST becomes Date DESC NULLS LAST. Turning just some of them would
    // not give the same rows backwards.
    EXPECT_EQ(keyed->order(true).toStdString(), "(DayOff=0) DESC NULLS LAST, Date DESC NULLS LAST, Counter DESC");
}

TEST(CalendarQueries, MonthAndRecurringTexts)
{
    // The calendar needs the days of the month that have dated holidays, and the
    // Counter and date of every recurring one.
    EXPECT_EQ(HolidayQueries::MonthHolidaySql(QDate(1994, 6, 17)).toStdString(),
              "Select Distinct Date from Holidays Where (Date>='1994-06-01' and Date<='1994-06-30') Order by Date");
    // The last day of December must not carry the range into the next year.
    EXPECT_EQ(HolidayQueries::MonthHolidaySql(QDate(1999, 12, 31)).toStdString(),
              "Select Distinct Date from Holidays Where (Date>='1999-12-01' and Date<='1999-12-31') Order by Date");
    // The year is padded to four digits because SQLite compares these dates as text: '150-02-01'
    // would sort after '1494-01-01'. The year 150 is no leap year, hence the 28th.
    EXPECT_EQ(HolidayQueries::MonthHolidaySql(QDate(150, 2, 3)).toStdString(),
              "Select Distinct Date from Holidays Where (Date>='0150-02-01' and Date<='0150-02-28') Order by Date");
    // The same range with placeholders; the values must stand in the order of the question marks,
    // first day before last.
    const auto bound = HolidayQueries::MonthHolidayQuery(QDate(1996, 2, 3), HolidayEngine());
    EXPECT_EQ(bound.text.toStdString(), "Select Distinct Date from Holidays Where (Date>=? and Date<=?) Order by Date");
    EXPECT_EQ(bound.values, (QVariantList{QStringLiteral("1996-02-01"), QStringLiteral("1996-02-29")}));
    // The order by Date matters to BuildRecurringList, which keeps the first holiday it meets for
    // a month and day.
    EXPECT_EQ(HolidayQueries::RecurringHolidaySql().toStdString(),
              "Select Counter, Date From Holidays Where (Recurring<>0) Order by Date");
}

class CalendarQueriesOn : public testing::TestWithParam<Engine>
{};

TEST_P(CalendarQueriesOn, RowsFromTheFixture)
{
    HolidayDb::TestDatabase database(GetParam());
    database.createFixture();
    // Put together by hand from engine and name, the two things a record set needs to find the
    // database.
    RecordSet set(database.engine());
    set.setDatabaseName(database.name());
    const auto june = HolidayQueries::MonthHolidayQuery(QDate(1994, 6, 1), set.engine());
    set.setRecordSource(june.text, june.values);
    ASSERT_TRUE(set.refresh());
    ASSERT_EQ(set.recordCount(), 1); // two holidays on the 15th: one day
    // The field must arrive as a QDate on both engines, not as the text that SQLite holds.
    EXPECT_EQ(set.field(HolidayFields::Date), QVariant(QDate(1994, 6, 15)));
    const auto december = HolidayQueries::MonthHolidayQuery(QDate(1994, 12, 1), set.engine());
    set.setRecordSource(december.text, december.values);
    ASSERT_TRUE(set.refresh());
    // The 25th, 26th and 31st, Counters 7, 8 and 11.
    EXPECT_EQ(set.recordCount(), 3);
    // This source has no placeholders, so no values go with it after the two of the month before.
    set.setRecordSource(HolidayQueries::RecurringHolidaySql(set.engine()));
    ASSERT_TRUE(set.refresh());
    // Ordered by full date, year included: 1990-07-04, 1994-01-01, 1994-12-25, 1996-02-29.
    EXPECT_EQ(HolidayDb::countersOf(set), (QList<qint64>{4, 1, 7, 3}));
}

INSTANTIATE_TEST_SUITE_P(Holidays, CalendarQueriesOn, testing::ValuesIn(HolidayDb::BothEngines),
                         testing::PrintToStringParamName());

struct MonthDayCase
{
    QDate date;
    QDate monthDay;
};

// The year is dropped so that holidays of different years can be compared by month and day; 1994
// is a common year, which is why 29 February needs a place of its own.
TEST(MonthDayOf, PlacesTheDayInTheReferenceYear)
{
    const MonthDayCase cases[] = {
        {QDate(1996, 2, 29), QDate(1994, 3, 1)}, // no 29 February in 1994: rolls over
        {QDate(1995, 7, 5), QDate(1994, 7, 5)},     {QDate(1990, 7, 4), QDate(1994, 7, 4)},
        {QDate(2000, 12, 31), QDate(1994, 12, 31)}, {QDate(100, 1, 1), QDate(1994, 1, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonthDayOf(c.date), c.monthDay) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(RecurringList, SortedOncePerMonthDayTheEarlierHolidayKept)
{
    // In query order (by Date), as the calendar reads them.
    const RecurringList list = BuildRecurringList({
        {QDate(1990, 7, 4), 40},
        {QDate(1992, 12, 25), 70},
        {QDate(1994, 1, 1), 10},
        {QDate(1995, 7, 4), 41}, // same month and day as 40: 40 stays
        {QDate(1996, 2, 29), 30}, // 1 March in the reference year
        {QDate(1997, 3, 1), 31}, // also 1 March: 30 came first
        {QDate(), 99}, // no date: left out
    });
    EXPECT_EQ(list.RecurringDates,
              (std::vector<QDate>{QDate(1994, 1, 1), QDate(1994, 3, 1), QDate(1994, 7, 4), QDate(1994, 12, 25)}));
    // Index i here belongs to index i of RecurringDates, so both lists must have the same length
    // and order.
    EXPECT_EQ(list.RecurringCounters, (std::vector<qint64>{10, 30, 40, 70}));
    // The last index, not the count: four entries give 3, and an empty list gives -1.
    EXPECT_EQ(list.RecurringLast(), 3);

    // First and last index, both inclusive; March has the single entry at index 1.
    EXPECT_EQ(list.rangeOfMonth(3), std::make_optional(std::make_pair(1, 1)));
    EXPECT_EQ(list.rangeOfMonth(12), std::make_optional(std::make_pair(3, 3)));
    // 29 February was filed under 1 March, so February is empty and gives no range at all.
    EXPECT_EQ(list.rangeOfMonth(2), std::nullopt);
    // Looked up by the date in the reference year, not by the 1990 date the holiday was stored
    // with.
    EXPECT_EQ(list.counterOf(QDate(1994, 7, 4)), 40);
    EXPECT_EQ(list.counterOf(QDate(1994, 7, 5)), std::nullopt);
    EXPECT_EQ(BuildRecurringList({}).RecurringLast(), -1);
}

} // namespace
