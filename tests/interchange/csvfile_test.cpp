// CSV files as spreadsheets write them, and our own.

#include "common/qtprinters.h"
#include "interchange/csvfile.h"
#include "interchange/holidayfile.h"
#include "interchange/holidayrows.h"

#include <gtest/gtest.h>

namespace {

// Gives CSV bytes to ReadHolidayFile and compares the holidays, turned into text by RowsOf, with
// the rows expected. Broken files must yield an error with its line and no holidays at all. The
// export is checked byte for byte and then read back, which ties the writer's quoting to the
// reader's. Reading dates depends on the process-wide default locale, so the test that changes it
// has to restore it. The value set by options() is the day-off flag for rows that do not state
// one.
ImportOptions options(bool dayOff = true)
{
    ImportOptions o;
    o.dayOff = dayOff;
    return o;
}

struct CsvCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    QByteArray file;
    // As RowsOf writes them: date and description, then "off" for a day off, then "R" for
    // recurring, with "-" where a flag is not set.
    QStringList rows;
};

// An absent or empty Day Off takes the default from options(), here true, and an absent or empty
// Recurring means no. A line break inside quotes becomes a space. One leading apostrophe is
// dropped only where it guards a formula: '=SUM(A1) becomes =SUM(A1) and ''@x becomes '@x, but
// 'quoted stays as it is.
const CsvCase CsvCases[] = {
    {"Plain",
     "Description,Date,Day Off,Recurring\nNew Year,2025-01-01,Yes,Yes\nFair,2025-06-01,No,No\n",
     {"2025-01-01 New Year | off | R", "2025-06-01 Fair | - | -"}},
    {"QuotedCommasQuotesAndLineBreaks",
     "Description,Date,Day Off,Recurring\r\n\"Fête, "
     "\"\"grande\"\"\",2025-07-14,No,No\r\n\"Two\r\nlines\",2025-01-02,No,No\r\n",
     {"2025-07-14 Fête, \"grande\" | - | -", "2025-01-02 Two lines | - | -"}},
    {"ColumnsInAnyOrderAndLetterCase",
     "date,RECURRING,description\n2025-12-25,no,Christmas\n",
     {"2025-12-25 Christmas | off | -"}},
    {"ByteOrderMarkAndEmptyRowsOfASpreadsheet",
     "\xEF\xBB\xBF"
     "Description,Date,Day Off,Recurring\r\nBoxing Day,2025-12-26,yes,no\r\n,,,\r\n\r\n",
     {"2025-12-26 Boxing Day | off | -"}},
    {"EmptyDateAndFlags", "Description,Date,Day Off,Recurring\nSomeday,,,\n", {"no date Someday | off | -"}},
    // LibreOffice and Excel in German and French locales.
    {"SemicolonsOfASpreadsheet",
     "Description;Date;Day Off;Recurring\r\n\"Fête; nationale\";2025-07-14;No;No\r\nFair, old;2025-06-01;;\r\n",
     {"2025-07-14 Fête; nationale | - | -", "2025-06-01 Fair, old | off | -"}},
    {"Tabs", "Date\tDescription\n2025-12-25\tChristmas, Day\n", {"2025-12-25 Christmas, Day | off | -"}},
    {"FormulaGuardTakenOff",
     "Description,Date\n'=SUM(A1),2025-01-01\n'-1 day,2025-01-02\n''@x,2025-01-03\n'quoted,2025-01-04\n",
     {"2025-01-01 =SUM(A1) | off | -", "2025-01-02 -1 day | off | -", "2025-01-03 '@x | off | -",
      "2025-01-04 'quoted | off | -"}},
    {"Utf8InSeveralScripts",
     "Description,Date\nΘεοφάνεια,2025-01-06\n建国記念の日,2025-02-11\n",
     {"2025-01-06 Θεοφάνεια | off | -", "2025-02-11 建国記念の日 | off | -"}},
};

class CsvImport : public testing::TestWithParam<CsvCase>
{};

TEST_P(CsvImport, GivesTheHolidays)
{
    const ReadResult result = ReadHolidayFile(GetParam().file, FileFormat::Csv, options());
    // Stops here on an error, because the rows would then differ for a reason already reported.
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message.toStdString();
    EXPECT_EQ(RowsOf(result.holidays), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvImport, testing::ValuesIn(CsvCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct BrokenCase
{
    const char *name;
    QByteArray file;
    // Counted from 1 in lines of the file, not in records; 0 when the file is empty.
    int line;
    // Only a part of the message, which has to contain it.
    const char *says;
};

const BrokenCase BrokenCases[] = {
    {"NoHeader", "New Year,2025-01-01\n", 1, "names the columns, separated by commas, semicolons or tabs"},
    {"RepeatedColumn", "Description,Date,date\nA,2025-01-01,2025-01-02\n", 1, "the column Date twice"},
    {"DateOutsideTheYears", "Description,Date\nA,2025-01-01\nB,0001-01-01\n", 3,
     "0001-01-01 is outside the years 100 to 9999"},
    {"DayFirstInAMonthFirstLocale", "Description;Date\nA;01/02/2025\nB;25/12/2025\n", 3,
     "\"25/12/2025\" is not a date (write dates as 2025-12-25 or 12/25/2025)"},
    {"NulByte", QByteArray("Description,Date\nA\0,2025-01-01\n", 31), 2, "NUL byte"},
    {"NotADate", "Description,Date\nA,2025-01-01\nB,2025-02-30\n", 3, "2025-02-30"},
    {"FlagNotYesOrNo", "Description,Date,Day Off\nA,2025-01-01,perhaps\n", 2, "Yes or No"},
    {"TooFewFields", "Description,Date,Day Off,Recurring\nA,2025-01-01\n", 2, "2 fields"},
    {"QuoteInsideAField", "Description,Date\nA \"b\" c,2025-01-01\n", 2, "CSV"},
    {"QuoteNeverClosed", "Description,Date\nA,2025-01-01\n\"B,2025-01-02\nC,2025-01-03\n", 3, "never closed"},
    {"RecordAfterAMultiLineField", "Description,Date\n\"A\nB\",2025-01-01\nC,2025-13-01\n", 4, "2025-13-01"},
    {"ControlCharacter", "Description,Date\n\"Bell\x07\",2025-01-01\n", 2, "control character"},
    {"NotUtf8", "Description,Date\nCaf\xe9,2025-01-01\n", 2, "UTF-8"},
    {"Empty", "", 0, "empty"},
};

class CsvBroken : public testing::TestWithParam<BrokenCase>
{};

TEST_P(CsvBroken, ImportsNothingAndNamesTheLine)
{
    const ReadResult result = ReadHolidayFile(GetParam().file, FileFormat::Csv, options());
    // The error is optional, so it must be known to be there before the next lines reach into it.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, GetParam().line) << result.error->message.toStdString();
    EXPECT_TRUE(result.error->message.contains(QString::fromUtf8(GetParam().says)))
        << result.error->message.toStdString();
    EXPECT_TRUE(result.holidays.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvBroken, testing::ValuesIn(BrokenCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CsvExport, QuotesWhereNeededAndReadsBackTheSame)
{
    std::vector<Holiday> holidays(5);
    // The last value is the MonthDay, the same day in 1994, written by hand here.
    holidays[0] = {0, QStringLiteral("Fête, \"grande\""), QDate(2025, 7, 14), false, false, QDate(1994, 7, 14)};
    holidays[1] = {0, QStringLiteral("New Year's Day"), QDate(1994, 1, 1), true, true, QDate(1994, 1, 1)};
    // Without a date there is no MonthDay either, and the date field is exported empty.
    holidays[2] = {0, QStringLiteral("Someday"), std::nullopt, true, false, std::nullopt};
    // What a spreadsheet would run as formulas.
    holidays[3] = {0, QStringLiteral("=HYPERLINK(\"x\")"), QDate(2025, 1, 1), true, false, QDate(1994, 1, 1)};
    // Already looks like a guarded formula. The writer must add a second apostrophe, giving ''+1,
    // or the reader would strip the only one and return +1.
    holidays[4] = {0, QStringLiteral("'+1"), QDate(2025, 1, 2), true, false, QDate(1994, 1, 2)};
    const WriteResult written = WriteHolidayFile(holidays, FileFormat::Csv);
    // Quotes appear only around fields holding a comma or a quote; the apostrophe inside New
    // Year's Day needs neither quotes nor a guard.
    EXPECT_EQ(written.bytes,
              QByteArray("Description,Date,Day Off,Recurring\r\n"
                         "\"F\xC3\xAAte, \"\"grande\"\"\",2025-07-14,No,No\r\n"
                         "New Year's Day,1994-01-01,Yes,Yes\r\n"
                         "Someday,,Yes,No\r\n"
                         "\"'=HYPERLINK(\"\"x\"\")\",2025-01-01,Yes,No\r\n"
                         "''+1,2025-01-02,Yes,No\r\n"));
    // The default is the opposite of the Yes in most rows, so those flags can only come from the
    // file.
    const ReadResult back = ReadHolidayFile(written.bytes, FileFormat::Csv, options(false));
    ASSERT_FALSE(back.error);
    EXPECT_EQ(RowsOf(back.holidays), RowsOf(holidays));
}

TEST(CsvImport, DatesOfTheUsersLocale)
{
    // A default-constructed QLocale takes the default of this moment, which is what gets restored
    // below.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ReadResult german = ReadHolidayFile("Description;Date\nNeujahr;01.01.2025\nTag der Einheit;03.10.25\n"
                                              "Heiligabend;2025-12-24\n",
                                              FileFormat::Csv, options());
    // Still read under the German locale, where a date with slashes is refused.
    const ReadResult american = ReadHolidayFile("Description,Date\nA,12/25/2025\n", FileFormat::Csv, options());
    // Restored before the first assertion: a failing ASSERT leaves the function at once and would
    // pass the German locale on to later tests.
    QLocale::setDefault(before);
    ASSERT_FALSE(german.error) << german.error->message.toStdString();
    // The two-digit year 25 is read as 2025, and a date written as 2025-12-24 is accepted beside
    // the German ones.
    EXPECT_EQ(RowsOf(german.holidays),
              (QStringList{"2025-01-01 Neujahr | off | -", "2025-10-03 Tag der Einheit | off | -",
                           "2025-12-24 Heiligabend | off | -"}));
    ASSERT_TRUE(american.error);
    EXPECT_EQ(american.error->message,
              QStringLiteral("\"12/25/2025\" is not a date (write dates as 2025-12-25 or 25.12.2025)"));
}

TEST(Description, TrimmedCutAndControlCharactersRefused)
{
    // The emoji takes two UTF-16 units in a QString, here the 255th and 256th, so the limit falls
    // between them.
    const QString longName = QString(254, QLatin1Char('x')) + QStringLiteral("😀tail");
    const ReadResult result =
        ReadHolidayFile(("Description,Date\n  Spaced  ,2025-01-01\n" + longName + ",2025-01-02\n").toUtf8(),
                        FileFormat::Csv, options());
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.holidays.size(), 2u);
    EXPECT_EQ(result.holidays[0].Description, QStringLiteral("Spaced"));
    // The emoji would be cut in half at 255: it goes whole.
    EXPECT_EQ(result.holidays[1].Description, QString(254, QLatin1Char('x')));
}

} // namespace

// A reading told to stop (Cancel, the program's end) stops at the next line and
// gives no holidays, in either format.
TEST(ReadingCancelled, StopsAndGivesNothing)
{
    // Declared before the options that point to it, so it outlives them, and already set when the
    // reading starts.
    const std::atomic<bool> stop{true};
    ImportOptions options = DefaultImportOptions(QDate(2025, 1, 1));
    options.cancelled = &stop;
    const QByteArray csv = "Description,Date\nA,2025-01-01\n";
    // Both inputs are well formed, so the cancelling is the only reason for an error.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20250101\r\n"
                           "SUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    for (const auto &[bytes, format] : {std::pair{csv, FileFormat::Csv}, std::pair{ics, FileFormat::ICalendar}}) {
        const ReadResult read = ReadHolidayFile(bytes, format, options);
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->message, QStringLiteral("it was cancelled"));
        EXPECT_TRUE(read.holidays.empty());
    }
}
