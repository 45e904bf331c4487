// The holiday service adding many holidays at once: duplicates, one transaction, and the way out and back in.

#include "common/qtprinters.h"
#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayimport.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/recordset/recordset.h"
#include "interchange/holidayfile.h"
#include "interchange/holidayrows.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Follows lists of holidays into the database and back out. PlanImport is checked alone first;
// then HolidayService writes into a new SQLite file or a PostgreSQL server, and the stored rows
// are read back with plain SQL rather than through the service. The tests on WriterTest share its
// list of holidays as input and its table() as the view of what was stored. RoundTrip adds a
// detour: export to bytes, read them, and import the result into a second database that must end
// up equal to the first.
Holiday holiday(const char *description, const QDate &date, bool recurring, bool dayOff = true)
{
    return {0, QString::fromUtf8(description), date, dayOff, recurring, MonthDayOf(date)};
}

// A key ignores the year of a recurring holiday but not of a dated one. Christmas recurring from
// 1990 therefore matches Christmas recurring in 2025, while Fair on 2026-06-01 does not match Fair
// on 2025-06-01.
TEST(PlanImport, SkipsWhatIsThereAndRepeatsInTheFile)
{
    struct Case
    {
        const char *name;
        Holiday incoming;
        bool added;
    };
    // The table holds: "Christmas" recurring (dated 1990), "Fair" on 2025-06-01.
    const QSet<QString> present{DuplicateKey(QStringLiteral("Christmas"), QDate(1990, 12, 25), true, true),
                                DuplicateKey(QStringLiteral("Fair"), QDate(2025, 6, 1), false, true)};
    // clang-format off
    const Case cases[] = {
        {"recurring, same day in another year",  holiday("Christmas", QDate(2025, 12, 25), true),  false},
        {"dated on a recurring one's day",       holiday("Christmas", QDate(2025, 12, 25), false), true},
        {"recurring on another day",             holiday("Christmas", QDate(2025, 12, 26), true),  true},
        {"dated, same date",                     holiday("Fair",      QDate(2025, 6, 1),  false),  false},
        {"dated, another year",                  holiday("Fair",      QDate(2026, 6, 1),  false),  true},
        {"letter case counts",                   holiday("fair",      QDate(2025, 6, 1),  false),  true},
        {"day off counts",                       holiday("Fair",      QDate(2025, 6, 1),  false, false), true},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Each case is planned alone against the same set, so no case can become the duplicate of
        // another.
        const ImportPlan plan = PlanImport(present, {c.incoming});
        EXPECT_EQ(plan.toAdd.size(), c.added ? 1u : 0u) << c.name;
        EXPECT_EQ(plan.alreadyThere, c.added ? 0 : 1) << c.name;
    }
    const Holiday newYear = holiday("New Year", QDate(2025, 1, 1), false);
    // The set of present keys is empty, so the second New Year can only be recognised by the first
    // one in the same list. The first is kept and the repeat is counted in alreadyThere.
    const ImportPlan twice = PlanImport({}, {newYear, newYear});
    EXPECT_EQ(RowsOf(twice.toAdd), QStringList{RowOf(newYear)});
    EXPECT_EQ(twice.alreadyThere, 1);
}

class WriterTest : public testing::Test
{
protected:
    // The stored rows as text, with fields parted by | and rows by line breaks. Counter gives the
    // order but is not selected, so two databases can compare equal even where their numbering
    // differs.
    QString table() const
    {
        return HolidayDb::sqlite(
            file,
            QStringLiteral("SELECT Description, Date, DayOff, Recurring, MonthDay FROM Holidays ORDER BY Counter"));
    }

    // Must stay declared before file, whose initialiser calls dir.filePath().
    QTemporaryDir dir;
    // Only a path: nothing exists there when a test begins.
    QString file = dir.filePath(QStringLiteral("holidays.mdb"));
    // Chosen to be awkward to store and export: a comma, quotes and a non-ASCII letter in one
    // description, both values of each flag, and a February 29.
    const std::vector<Holiday> holidays{holiday("New Year's Day", QDate(1994, 1, 1), true),
                                        holiday("Fête, \"grande\"", QDate(2025, 7, 14), false, false),
                                        holiday("Leap Day", QDate(1996, 2, 29), true, false)};
};

TEST_F(WriterTest, TheSameHolidaysTwiceAddNothingTheSecondTime)
{
    HolidayService service(file);
    // Counting must not write: the addition that follows still finds all three to be new.
    const auto planned = service.countNewHolidays(holidays);
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned.value.added, 3);
    const auto added = service.addHolidays(holidays);
    ASSERT_TRUE(added);
    EXPECT_EQ(added.value.added, 3);
    // True is stored as -1. MonthDay is the date moved to 1994, so 2025-07-14 gives 1994-07-14;
    // 1994 has no February 29, so the leap day becomes 1994-03-01.
    EXPECT_EQ(table(),
              QStringLiteral("New Year's Day|1994-01-01|-1|-1|1994-01-01\n"
                             "Fête, \"grande\"|2025-07-14|0|0|1994-07-14\n"
                             "Leap Day|1996-02-29|0|-1|1994-03-01"));
    // A new service object has to find the duplicates in the file, not in something the first one
    // remembered.
    HolidayService again(file);
    const auto second = again.addHolidays(holidays);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.value.added, 0);
    EXPECT_EQ(second.value.alreadyThere, 3);
    EXPECT_EQ(HolidayDb::sqlite(file, QStringLiteral("SELECT count(*) FROM Holidays")), QStringLiteral("3"));
}

TEST_F(WriterTest, AFailureOnTheWayStoresNothing)
{
    HolidayService creator(file);
    // Adding an empty list succeeds and still creates the Holidays table, which must exist before
    // a trigger can be put on it.
    ASSERT_TRUE(creator.addHolidays({}));
    // Another program's rule refuses the last holiday.
    ASSERT_EQ(HolidayDb::sqlite(file,
                                QStringLiteral(
                                    "CREATE TRIGGER refuse BEFORE INSERT ON Holidays "
                                    "WHEN NEW.Description = 'Leap Day' BEGIN SELECT RAISE(ABORT, 'refused'); END;")),
              QString());
    HolidayService service(file);
    const auto added = service.addHolidays(holidays);
    EXPECT_FALSE(added);
    EXPECT_TRUE(added.status.cause.contains(QStringLiteral("refused"))) << added.status.cause.toStdString();
    EXPECT_EQ(added.value.added, 0);
    // ABORT in SQLite undoes only the statement that failed. Leap Day comes last, so holidays
    // inserted by earlier statements would remain if the whole transaction were not rolled back.
    EXPECT_EQ(HolidayDb::sqlite(file, QStringLiteral("SELECT count(*) FROM Holidays")), QStringLiteral("0"));
}

TEST_F(WriterTest, ARecordSetOpenOnTheFileSeesTheHolidaysAtItsNextRefresh)
{
    RecordSet schedule;
    schedule.setDatabaseName(file);
    // Refreshing before any holiday has been added succeeds and gives an empty set, not an error.
    ASSERT_TRUE(schedule.refresh());
    EXPECT_EQ(schedule.recordCount(), 0);
    HolidayService service(file);
    ASSERT_TRUE(service.addHolidays(holidays));
    // The set was opened before the service wrote, so this refresh has to read the file anew.
    ASSERT_TRUE(schedule.refresh());
    EXPECT_EQ(schedule.recordCount(), 3);
}

class RoundTrip : public WriterTest, public testing::WithParamInterface<FileFormat>
{};

TEST_P(RoundTrip, ExportThenImportIntoAnEmptyDatabaseGivesTheSameRows)
{
    HolidayService service(file);
    ASSERT_TRUE(service.addHolidays(holidays));
    // The same holiday again but a day off: another holiday, which comes back too.
    const auto dayOff = service.addHolidays({holiday("Fête, \"grande\"", QDate(2025, 7, 14), false, true)});
    ASSERT_TRUE(dayOff);
    // The day-off flag is part of what makes a duplicate, so there are now four rows to export.
    EXPECT_EQ(dayOff.value.added, 1);
    const auto out = service.allHolidays();
    ASSERT_TRUE(out);
    const WriteResult written = WriteHolidayFile(out.value, GetParam());

    QTemporaryDir other;
    const QString copy = other.filePath(QStringLiteral("holidays.mdb"));
    // The opposite default: the day-off flags must come from the file.
    ImportOptions options = DefaultImportOptions(QDate(2025, 1, 1));
    options.dayOff = false;
    const ReadResult read = ReadHolidayFile(written.bytes, GetParam(), options);
    ASSERT_FALSE(read.error) << read.error->message.toStdString();
    HolidayService importer(copy);
    ASSERT_TRUE(importer.addHolidays(read.holidays));
    // Both sides are sorted by Counter, so the export and the import must keep the order of the
    // holidays as well as their values.
    EXPECT_EQ(
        HolidayDb::sqlite(copy,
                          QStringLiteral(
                              "SELECT Description, Date, DayOff, Recurring, MonthDay FROM Holidays ORDER BY Counter")),
        table());
}

// GoogleTest allows only letters, digits and underscores in these names; without the function the
// cases would be numbered.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, testing::Values(FileFormat::ICalendar, FileFormat::Csv),
                         [](const auto &info) { return info.param == FileFormat::Csv ? "Csv" : "ICalendar"; });

// The same writes on a PostgreSQL server: once only, all or nothing, and out
// of the server into a file with the same rows.
TEST_F(WriterTest, OnAServerTheWritesAreTheSame)
{
    HolidayDb::TestDatabase server(HolidayDb::Engine::Postgres);
    const QString rows = QStringLiteral(
        "SELECT Description, Date, DayOff, Recurring, MonthDay FROM Holidays ORDER BY Counter");
    {
        HolidayService service(server.name(), server.engine());
        // The second addHolidays call runs only when the assertion fails, to fetch a cause for the
        // message.
        ASSERT_TRUE(service.addHolidays(holidays)) << service.addHolidays({}).status.cause.toStdString();
        const auto second = service.addHolidays(holidays);
        ASSERT_TRUE(second);
        EXPECT_EQ(second.value.alreadyThere, 3);
        // Another program's rule refuses one of the next holidays: none of them is stored.
        ASSERT_EQ(server.sql(QStringLiteral(
                      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                      "IF NEW.Description = 'Refused Day' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END$$;"
                      "CREATE TRIGGER refuse BEFORE INSERT ON Holidays FOR EACH ROW EXECUTE FUNCTION refuse();")),
                  QString());
        // Fine Day comes before Refused Day, so it would be left behind if the two did not share
        // one transaction.
        const auto refused = service.addHolidays(
            {holiday("Fine Day", QDate(2001, 5, 5), false), holiday("Refused Day", QDate(2001, 5, 6), false)});
        EXPECT_FALSE(refused);
        EXPECT_TRUE(refused.status.cause.contains(QStringLiteral("refused"))) << refused.status.cause.toStdString();
        const auto out = service.allHolidays();
        ASSERT_TRUE(out);
        // The local service hides the fixture's member of the same name, hence this->file.
        HolidayService file(this->file);
        ASSERT_TRUE(file.addHolidays(out.value));
    }
    EXPECT_EQ(server.sql(rows), table());
    // Still three: neither the repeated addition nor the refused pair left a row.
    EXPECT_EQ(server.sql(QStringLiteral("SELECT count(*) FROM Holidays")), QStringLiteral("3"));
}

} // namespace
