// Reading iCalendar files of other programs, and what our own export holds.

#include "common/qtprinters.h"
#include "interchange/holidayfile.h"
#include "interchange/icalendarfile.h"
#include "interchange/holidayrows.h"

#include <gtest/gtest.h>

#include <libical/ical.h>

namespace {

// The day-off default is true here, so an expected row says "off" unless the event's own flag says
// otherwise. The export test passes false instead, to show that the value then comes from the
// file.
ImportOptions years(int first, int last, bool dayOff = true)
{
    ImportOptions options;
    options.firstYear = first;
    options.lastYear = last;
    options.dayOff = dayOff;
    return options;
}

QByteArray calendar(const char *events)
{
    // The first operand has to be a QByteArray: adding two plain character pointers would not
    // compile.
    return QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n") + events + "END:VCALENDAR\n";
}

struct ImportCase
{
    // Becomes the suffix of the test's name, so it must be unique within its table and hold only
    // characters that GoogleTest accepts in a name.
    const char *name;
    QByteArray file;
    // Compared in order: events as they stand in the file, and the days of one event by date. In
    // the COUNT, UNTIL and EXDATE case both Fair rows come before Old, although Fair 2026 is the
    // later date.
    QStringList rows;
};

// Expected rows: python-dateutil's and any printed calendar's dates for the rules.
const ImportCase ImportCases[] = {
    {"AllDay",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20251225\nSUMMARY:Christmas Day\nEND:VEVENT\n"),
     {"2025-12-25 Christmas Day | off | -"}},
    {"TimedInUtcAndLocal",
     calendar(
         "BEGIN:VEVENT\nUID:1\nDTSTART:20251224T190000Z\nDTEND:20251224T230000Z\nSUMMARY:Christmas Eve\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:2\nDTSTART;TZID=Europe/Berlin:20251231T220000\nDTEND;TZID=Europe/Berlin:20260101T000000\n"
         "SUMMARY:Party\nEND:VEVENT\n"),
     {"2025-12-24 Christmas Eve | off | -", "2025-12-31 Party | off | -"}},
    {"YearlyRuleIsOneRecurringHoliday",
     calendar(
         "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:19900704\nRRULE:FREQ=YEARLY\nSUMMARY:Independence Day\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20000101\nRRULE:FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1\n"
         "SUMMARY:New Year\nEND:VEVENT\n"),
     {"1990-07-04 Independence Day | off | R", "2000-01-01 New Year | off | R"}},
    {"FourthThursdayOverThreeYears",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20201126\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH\n"
              "SUMMARY:Thanksgiving\nEND:VEVENT\n"),
     {"2025-11-27 Thanksgiving | off | -", "2026-11-26 Thanksgiving | off | -", "2027-11-25 Thanksgiving | off | -"}},
    {"EasterWrittenOutAsRdates",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20240331\nRDATE;VALUE=DATE:20250420,20260405\n"
              "RDATE;VALUE=DATE:20270328\nSUMMARY:Easter Sunday\nEND:VEVENT\n"),
     {"2025-04-20 Easter Sunday | off | -", "2026-04-05 Easter Sunday | off | -",
      "2027-03-28 Easter Sunday | off | -"}},
    {"YearlyRuleWithCountOrUntilOrExdateIsWrittenOut",
     calendar(
         "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20240501\nRRULE:FREQ=YEARLY;COUNT=3\nSUMMARY:Fair\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20200601\nRRULE:FREQ=YEARLY;UNTIL=20251231\nSUMMARY:Old\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:3\nDTSTART;VALUE=DATE:20200301\nRRULE:FREQ=YEARLY\nEXDATE;VALUE=DATE:20260301\n"
         "SUMMARY:Gap\nEND:VEVENT\n"),
     {"2025-05-01 Fair | off | -", "2026-05-01 Fair | off | -", "2025-06-01 Old | off | -", "2025-03-01 Gap | off | -",
      "2027-03-01 Gap | off | -"}},
    {"MultiDayEventIsOneHolidayADay",
     calendar(
         "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20251224\nDTEND;VALUE=DATE:20251227\nSUMMARY:Christmas\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20250801\nDURATION:P2D\nSUMMARY:Break\nEND:VEVENT\n"
         "BEGIN:VEVENT\nUID:3\nDTSTART:20250930T220000\nDTEND:20251002T080000\nSUMMARY:Trip\nEND:VEVENT\n"),
     {"2025-12-24 Christmas | off | -", "2025-12-25 Christmas | off | -", "2025-12-26 Christmas | off | -",
      "2025-08-01 Break | off | -", "2025-08-02 Break | off | -", "2025-09-30 Trip | off | -",
      "2025-10-01 Trip | off | -", "2025-10-02 Trip | off | -"}},
    {"WindowsLineEndsAndFoldedLines",
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:\r\n 20250101\r\nSUMMARY:A very "
     "lon\r\n"
     " g name folded\r\n\t twice\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     {"2025-01-01 A very long name folded twice | off | -"}},
    {"Utf8DescriptionsInSeveralScripts",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20250106\nSUMMARY:Θεοφάνεια\nEND:VEVENT\n"
              "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20250211\nSUMMARY:建国記念の日\nEND:VEVENT\n"
              "BEGIN:VEVENT\nUID:3\nDTSTART;VALUE=DATE:20250330\nSUMMARY:عيد الفطر\\, 1446\nEND:VEVENT\n"
              "BEGIN:VEVENT\nUID:4\nDTSTART;VALUE=DATE:20250501\nSUMMARY:Праздник весны и труда 🌷\nEND:VEVENT\n"),
     {"2025-01-06 Θεοφάνεια | off | -", "2025-02-11 建国記念の日 | off | -", "2025-03-30 عيد الفطر, 1446 | off | -",
      "2025-05-01 Праздник весны и труда 🌷 | off | -"}},
    {"EscapedLineBreakIsABlank",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20250101\nSUMMARY:New\\nYear\nEND:VEVENT\n"),
     {"2025-01-01 New Year | off | -"}},
    {"OurDayOffFlagWinsOverTheDefault",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20250214\nSUMMARY:Valentine's Day\nX-ORVAN-DAY-OFF:FALSE\n"
              "END:VEVENT\nBEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20250101\nSUMMARY:  New Year  \nEND:VEVENT\n"),
     {"2025-02-14 Valentine's Day | - | -", "2025-01-01 New Year | off | -"}},
    {"EmptyValuesOfGoogleAndAppleAreLeftOut",
     calendar("BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20250101\nDESCRIPTION:\nLOCATION:\nCATEGORIES:\n"
              "X-APPLE-TRAVEL-ADVISORY-BEHAVIOR;X-NOTE=\"a:b\":\nSUMMARY:New Year\nX-ORVAN-DAY-OFF:\nEND:VEVENT\n"),
     {"2025-01-01 New Year | off | -"}},
    {"FoldInsideACharacterIsUndoneByOctets",
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250714\r\nSUMMARY:F\xC3\r\n \xAAte "
     "nationale \xF0\x9F\x8E\r\n \x86\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
     {"2025-07-14 Fête nationale 🎆 | off | -"}},
    {"CancelledEventsAndOtherComponentsAreLeftOut",
     calendar("BEGIN:VTODO\nUID:t\nSUMMARY:Buy presents\nEND:VTODO\n"
              "BEGIN:VEVENT\nUID:1\nDTSTART;VALUE=DATE:20250101\nSTATUS:CANCELLED\nSUMMARY:Off\nEND:VEVENT\n"
              "BEGIN:VEVENT\nUID:2\nDTSTART;VALUE=DATE:20250102\nSUMMARY:On\nBEGIN:VALARM\nACTION:DISPLAY\n"
              "TRIGGER:-PT15M\nDESCRIPTION:x\nEND:VALARM\nEND:VEVENT\n"),
     {"2025-01-02 On | off | -"}},
};

class ICalendarImport : public testing::TestWithParam<ImportCase>
{};

// The years 2025 to 2027 bound the dates that are written out, but not a plain yearly rule.
// Thanksgiving starts in 2020 and gives just its three dates from 2025 to 2027, while Independence
// Day stays one recurring row dated 1990-07-04, its own start.
TEST_P(ICalendarImport, GivesTheHolidays)
{
    const ReadResult result = ReadHolidayFile(GetParam().file, FileFormat::ICalendar, years(2025, 2027));
    // Stops the test on an error, and the message can read through the error because GoogleTest
    // evaluates the streamed text only when the assertion fails.
    ASSERT_FALSE(result.error) << result.error->line << ": " << result.error->message.toStdString();
    EXPECT_EQ(RowsOf(result.holidays), GetParam().rows);
    // A row does not show MonthDay, so it is checked separately. Reading through Date relies on
    // each imported holiday having one; an event without a start is an error, as the NoStart case
    // shows.
    for (const Holiday &h : result.holidays)
        EXPECT_EQ(h.MonthDay, MonthDayOf(*h.Date)) << RowOf(h).toStdString();
}

// The lambda replaces the default numbering, so a failure names its case, such as
// YearlyRuleIsOneRecurringHoliday, instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, ICalendarImport, testing::ValuesIn(ImportCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct BrokenCase
{
    const char *name;
    // Held as bytes, not as a C string, because a case may contain a NUL. NulByte writes '@' and
    // replaces it afterwards, since a literal passed through calendar() would end at the NUL.
    QByteArray file;
    // Counted from 1 over the whole file, header included; 0 stands for a fault that belongs to no
    // line, as with an empty file.
    int line;
    // Just a fragment of the expected message, so its other wording may change without breaking
    // the case.
    const char *says;
};

const BrokenCase BrokenCases[] = {
    {"LineWithoutAName", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nSUMMARY:A\nBROKEN LINE\nEND:VEVENT\n"), 7,
     "BROKEN LINE"},
    {"StartNotADate", calendar("BEGIN:VEVENT\nSUMMARY:A\nDTSTART:2025x\nEND:VEVENT\n"), 6, "DTSTART:2025x"},
    {"ImpossibleMonth", calendar("BEGIN:VEVENT\nSUMMARY:A\nDTSTART;VALUE=DATE:20251301\nEND:VEVENT\n"), 6, "start"},
    {"NoStart", calendar("BEGIN:VEVENT\nUID:1\nSUMMARY:A\nEND:VEVENT\n"), 4, "DTSTART"},
    {"EventNeverEnded", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\n"), 4, "never ended"},
    {"EndOfTheWrongComponent", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nEND:VTODO\n"), 6, "END:VEVENT"},
    {"ControlCharacterInSummary", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nSUMMARY:Bell\x07\nEND:VEVENT\n"),
     6, "control character"},
    {"NotUtf8", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nSUMMARY:Caf\xe9\nEND:VEVENT\n"), 6, "UTF-8"},
    {"DayOffFlagOfAnotherKind",
     calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nX-ORVAN-DAY-OFF:maybe\nEND:VEVENT\n"), 6, "TRUE or FALSE"},
    {"NulByte", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nSUMMARY:A@\nEND:VEVENT\n").replace('@', '\0'), 6,
     "NUL byte"},
    {"StartOutsideTheYears", calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:00010101\nSUMMARY:A\nEND:VEVENT\n"), 5,
     "0001-01-01 is outside the years 100 to 9999"},
    {"NoCalendarAtAll", "Description,Date\nNew Year,2025-01-01\n", 1, "outside"},
    {"Empty", "", 0, "no iCalendar data"},
};

class ICalendarBroken : public testing::TestWithParam<BrokenCase>
{};

TEST_P(ICalendarBroken, ImportsNothingAndNamesTheLine)
{
    // A good event before the fault: nothing of the file is taken.
    QByteArray file = GetParam().file;
    const ReadResult result = ReadHolidayFile(file, FileFormat::ICalendar, years(2025, 2027));
    // An assertion that ends the test, because the checks below read through the error.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, GetParam().line) << result.error->message.toStdString();
    EXPECT_TRUE(result.error->message.contains(QString::fromUtf8(GetParam().says)))
        << result.error->message.toStdString();
    // Reading is all or nothing: a result with an error carries no holidays, so a caller cannot
    // store half a file.
    EXPECT_TRUE(result.holidays.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ICalendarBroken, testing::ValuesIn(BrokenCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ICalendarBrokenFile, AGoodEventBeforeTheFaultIsNotTakenEither)
{
    const ReadResult result =
        ReadHolidayFile(calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nSUMMARY:Good\nEND:VEVENT\n"
                                 "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250230\nSUMMARY:Bad\nEND:VEVENT\n"),
                        FileFormat::ICalendar, years(2025, 2027));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 9);
    EXPECT_TRUE(result.holidays.empty());
    // ReadErrorText puts the file name and the line before the message, joined by colons.
    EXPECT_EQ(ReadErrorText(QStringLiteral("x.ics"), *result.error),
              QStringLiteral("x.ics:9: the start is not a date the calendar can show"));
}

TEST(ICalendarLongLines, ASixteenMegabyteLineReadsAndOneBeyondTheBoundIsRefused)
{
    const auto withDescription = [](qsizetype bytes) {
        return calendar("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20250101\nSUMMARY:Long\nDESCRIPTION:@\nEND:VEVENT\n")
            .replace("@", QByteArray(bytes, 'x'));
    };
    const ReadResult long16 = ReadHolidayFile(withDescription(16 * 1024 * 1024), FileFormat::ICalendar,
                                              years(2025, 2027));
    ASSERT_FALSE(long16.error) << long16.error->message.toStdString();
    EXPECT_EQ(RowsOf(long16.holidays), QStringList{"2025-01-01 Long | off | -"});

    // The value alone is one byte over 64 * 1024 * 1024, so the line exceeds the bound whether or
    // not the property name counts towards it.
    const ReadResult tooLong = ReadHolidayFile(withDescription(64 * 1024 * 1024 + 1), FileFormat::ICalendar,
                                               years(2025, 2027));
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(tooLong.error->line, 7);
    EXPECT_EQ(tooLong.error->message, QStringLiteral("the line is longer than 64 MB"));
}

// The undated holiday has to stay last, because the round-trip test removes it with pop_back().
// The others cover both values of the day-off and recurring flags.
std::vector<Holiday> sample()
{
    std::vector<Holiday> holidays(4);
    holidays[0] = {0, QStringLiteral("New Year's Day"), QDate(1994, 1, 1), true, true, QDate(1994, 1, 1)};
    // Comma and semicolon have to be escaped in iCalendar text, and the accented letters take two
    // octets each in UTF-8.
    holidays[1] = {
        0, QStringLiteral("Fête, \"grande\"; à Paris"), QDate(2025, 7, 14), false, false, QDate(1994, 7, 14)};
    // The month and day are kept as a date in 1994, which is no leap year, so 29 February becomes
    // 1 March there while the date itself stays 1996-02-29.
    holidays[2] = {0, QStringLiteral("Leap Day"), QDate(1996, 2, 29), false, true, QDate(1994, 3, 1)};
    holidays[3] = {0, QStringLiteral("Someday"), std::nullopt, true, false, std::nullopt};
    return holidays;
}

TEST(ICalendarExport, PassesLibicalsValidationAndReadsBackTheSame)
{
    // The fixed time stamp makes DTSTAMP predictable: 2 January 2025, 03:04:05 UTC, has to appear
    // as 20250102T030405Z.
    const WriteResult written = WriteHolidayFile(sample(), FileFormat::ICalendar,
                                                 QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(written.written, 3);
    // A holiday without a date cannot become an event; it is counted instead of being dropped
    // silently, so 3 written and 1 undated account for all four samples.
    EXPECT_EQ(written.undated, 1);

    // The caller owns the parsed tree and has to release it with icalcomponent_free().
    icalcomponent *calendar = icalparser_parse_string(written.bytes.constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(icalrestriction_check(calendar));
    // libical keeps what it could not parse as error properties inside the tree, so a tree that is
    // not null does not yet prove that the text was valid.
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 3);
    icalcomponent_free(calendar);
    // The searched text includes the line end, so these checks also require CRLF, as iCalendar
    // demands.
    EXPECT_TRUE(written.bytes.contains("DTSTAMP:20250102T030405Z\r\n"));
    EXPECT_TRUE(written.bytes.contains("DTSTART;VALUE=DATE:19940101\r\n"));
    EXPECT_TRUE(written.bytes.contains("RRULE:FREQ=YEARLY\r\n"));

    // With a day-off default of false, the "off" of New Year's Day can come only from the exported
    // file. The two recurring samples, dated 1994 and 1996, come back although they lie outside
    // 2025 to 2027, since plain yearly rules are not cut to the years.
    const ReadResult back = ReadHolidayFile(written.bytes, FileFormat::ICalendar, years(2025, 2027, false));
    ASSERT_FALSE(back.error) << back.error->message.toStdString();
    std::vector<Holiday> dated = sample();
    dated.pop_back();
    EXPECT_EQ(RowsOf(back.holidays), RowsOf(dated));
}

TEST(ICalendarExport, LongLinesFoldBetweenCharactersAndALineBreakIsKept)
{
    // The 60 accented letters take 120 octets, so the line must be folded within them, where a cut
    // at a fixed octet could split a character. The comma, backslash and semicolon each need an
    // escape.
    const QString description = QStringLiteral("Première ligne\rDeuxième, ") + QString(60, QChar(0x00E9))
        + QStringLiteral(" 🎆\\; fin");
    const Holiday holiday{0, description, QDate(2025, 7, 14), true, false, QDate(1994, 7, 14)};
    const QByteArray bytes = WriteHolidayFile({holiday}, FileFormat::ICalendar).bytes;
    for (const QByteArray &line : bytes.split('\n')) {
        // Splitting at the line feed leaves the carriage return on the line, so 76 means the 75
        // octets iCalendar allows plus that one.
        EXPECT_LE(line.size(), 76) << line.toStdString();
        // Each physical line on its own is whole UTF-8.
        EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line) << line.toStdString();
    }
    // A line that starts with a blank continues the one before; more than one of them shows that
    // folding really took place.
    EXPECT_GT(bytes.count("\r\n "), 1);

    icalcomponent *calendar = icalparser_parse_string(bytes.constData());
    ASSERT_NE(calendar, nullptr);
    // The event belongs to the calendar and is released with it, so it must not be freed on its
    // own.
    icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(event, nullptr);
    // libical joins the folds and undoes the escapes. A carriage return in a description is
    // exported as an escaped line break, which is read back as a line feed.
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(event)),
              QString(description).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    icalcomponent_free(calendar);
}

TEST(ICalendarExport, UidsStayTheSameAndDifferPerHoliday)
{
    std::vector<Holiday> twice = sample();
    // An exact copy of the first holiday: two equal holidays still need different UIDs, or a
    // calendar program would take them for one event.
    twice.push_back(twice[0]);
    // Taken once and used for both exports; with two different stamps the DTSTAMP lines could
    // differ and the comparison of the bytes would fail.
    const QDateTime stamp = QDateTime::currentDateTimeUtc();
    const QByteArray first = WriteHolidayFile(twice, FileFormat::ICalendar, stamp).bytes;
    EXPECT_EQ(WriteHolidayFile(twice, FileFormat::ICalendar, stamp).bytes, first);
    QStringList uids;
    for (const QByteArray &line : first.split('\n')) {
        if (line.startsWith("UID:"))
            uids << QString::fromUtf8(line.trimmed());
    }
    // Five holidays go in, but the undated one has no event, which leaves four UIDs. The set below
    // must keep all four, the copy's included.
    EXPECT_EQ(uids.size(), 4);
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 4) << uids.join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(HolidayUid(sample()[0]), HolidayUid(sample()[2]));
}

} // namespace
