// Working days as scripts and linked programs see them: orvholidays' commands
// and the calendar's Holidays interface (through gdbus, on the test's private
// bus), both checked against numpy's busday_count and busday_offset on the same
// holiday list, on both engines.

#include "holidaydata/holidaydb.h"
#include "holidaydata/recordset/recordset.h"
#include "common/qtprinters.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <vector>

namespace {

using HolidayDb::Engine;

// One list feeds both sides: SetUp stores it in the database and numpyAnswers passes it to the
// reference. A change here therefore changes question and expected answer together, but the tests
// with written-out results have to be adjusted by hand.
struct FixtureHoliday
{
    const char *description;
    const char *date;
    bool dayOff;
    bool recurring;
};

// clang-format off
const FixtureHoliday Holidays[] = {
    {"New Year",     "1994-01-01", true,  true},  // a Saturday in 2028: a day off on a weekend
    {"Christmas",    "1994-12-25", true,  true},
    {"Founders Day", "2024-02-29", true,  true},  // 1 March in the other years
    {"Harbour Day",  "2027-05-03", true,  true},  // recurring into later years
    {"Harbour Fair", "2028-05-03", true,  false}, // on the same day as Harbour Day
    {"Office Party", "2027-12-17", false, false}, // no day off
    {"Valentine",    "1994-02-14", false, true},  // no day off
    {"Bridge Day",   "2027-12-27", true,  false},
};
// clang-format on

struct Week
{
    const char *setting; // "Working Days" of the settings
    const char *numpyMask; // Monday first
};
// The two texts of a week must name the same days, one for the program's settings and one for
// numpy. If they differ, the comparison fails although both sides count correctly.
const Week MondayToFriday{"Mon,Tue,Wed,Thu,Fri", "1111100"};
// The mask starts with Monday, so Sunday's 1 stands last although the setting names Sunday first:
// Monday to Thursday give 1111, Friday and Saturday 00, Sunday 1.
const Week SundayToThursday{"Sun,Mon,Tue,Wed,Thu", "1111001"};

// One question put to both numpy and the programs. No answer is written here; it comes from numpy
// at run time. By hand, one working day after Friday 2027-12-24 passes over the weekend and Bridge
// Day on the 27th and gives 2027-12-28.
struct Case
{
    const char *name;
    // The tests pick their cases by comparing this address, so it must point to one of the two
    // constants above and not to a copy with equal contents.
    const Week *week;
    // The command first, then its two values. The D-Bus test takes them apart by position, so each
    // entry needs all three.
    QStringList arguments; // an orvholidays command
};

// clang-format off
const Case Cases[] = {
    {"AcrossTheYearsEnd",            &MondayToFriday,   {"workdays", "2027-12-20", "2028-01-07"}},
    {"Reversed",                     &MondayToFriday,   {"workdays", "2028-01-07", "2027-12-20"}},
    {"ReversedFromADayOff",          &MondayToFriday,   {"workdays", "2028-01-01", "2027-12-25"}},
    {"OneDayOff",                    &MondayToFriday,   {"workdays", "2027-12-27", "2027-12-27"}},
    {"NotADayOffCountsAsWorking",    &MondayToFriday,   {"workdays", "2027-12-13", "2027-12-17"}},
    {"RecurringInALaterYear",        &MondayToFriday,   {"workdays", "2029-02-26", "2029-05-04"}},
    {"LeapYearsRecurringDay",        &MondayToFriday,   {"workdays", "2028-02-28", "2028-03-03"}},
    {"TwoHolidaysOnOneDay",          &MondayToFriday,   {"workdays", "2028-05-01", "2028-05-05"}},
    {"TenYears",                     &MondayToFriday,   {"workdays", "2020-01-01", "2029-12-31"}},
    {"NextWorkingDay",               &MondayToFriday,   {"add-workdays", "2027-12-23", "1"}},
    {"OverAWeekendAndADayOff",       &MondayToFriday,   {"add-workdays", "2027-12-24", "1"}},
    {"FromADayOff",                  &MondayToFriday,   {"add-workdays", "2027-12-25", "1"}},
    {"NegativeAcrossTheYearsEnd",    &MondayToFriday,   {"add-workdays", "2028-01-03", "-1"}},
    {"NegativeFromADayOff",          &MondayToFriday,   {"add-workdays", "2027-12-26", "-2"}},
    {"ZeroOnAWorkingDay",            &MondayToFriday,   {"add-workdays", "2027-12-28", "0"}},
    {"ZeroOnADayOff",                &MondayToFriday,   {"add-workdays", "2027-12-25", "0"}},
    {"AYearOn",                      &MondayToFriday,   {"add-workdays", "2027-01-01", "250"}},
    {"ALongWayBack",                 &MondayToFriday,   {"add-workdays", "2029-12-31", "-600"}},
    {"SundayToThursday",             &SundayToThursday, {"workdays", "2027-12-19", "2028-01-08"}},
    {"SundayToThursdayReversed",     &SundayToThursday, {"workdays", "2028-01-08", "2027-12-19"}},
    {"SundayToThursdayOverAWeekend", &SundayToThursday, {"add-workdays", "2027-12-23", "1"}},
    {"SundayToThursdayBack",         &SundayToThursday, {"add-workdays", "2027-12-26", "-1"}},
    {"SundayToThursdayZero",         &SundayToThursday, {"add-workdays", "2028-01-01", "0"}},
};
// clang-format on

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    // Closing the channel after the input tells the program that nothing more will come; one that
    // reads to the end of its input would otherwise wait until the time is up.
    process.write(input);
    process.closeWriteChannel();
    // A program that is still running after a minute is stopped, so that it cannot hold up the
    // tests that follow.
    if (!process.waitForFinished(60000))
        process.kill();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// numpy's answers to the cases of one week, one a line.
QStringList numpyAnswers(const Week &week, const std::vector<const Case *> &cases)
{
    // The reference reads plain lines: the week first, then the holidays, then the questions, such
    // as "week 1111100", "holiday 2024-02-29 1 1" and "workdays 2027-12-20 2028-01-07". The two
    // digits of a holiday are day off and recurring.
    QByteArray input = QByteArray("week ") + week.numpyMask + '\n';
    for (const FixtureHoliday &h : Holidays)
        input += QByteArray("holiday ") + h.date + (h.dayOff ? " 1" : " 0") + (h.recurring ? " 1\n" : " 0\n");
    for (const Case *c : cases)
        input += c->arguments.join(QLatin1Char(' ')).toUtf8() + '\n';
    // All the cases of a week go through one Python process, which saves starting it and loading
    // numpy for each question.
    const Outcome numpy = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORV_BUSDAY_REFERENCE)}, input);
    EXPECT_EQ(numpy.exitCode, 0) << numpy.err.toStdString();
    // The answers are matched to the cases by position. Empty parts are skipped because the line
    // break after the last answer would otherwise count as one more.
    return numpy.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each test of this class runs once per database engine, on a fresh database that holds the
// fixture's holidays.
class WorkingDays : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.recordSet()->refresh());
        for (const FixtureHoliday &h : Holidays) {
            // The rows are written with plain SQL, not through the record set. Yes and no are
            // stored as -1 and 0, and MonthDay is given as NULL, so the recurring holidays are
            // handed over with nothing but their full date.
            const QString stored = db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, "
                                                         "MonthDay) VALUES ('%1', '%2', %3, %4, NULL)")
                                              .arg(QString::fromUtf8(h.description), QString::fromUtf8(h.date))
                                              .arg(h.dayOff ? -1 : 0)
                                              .arg(h.recurring ? -1 : 0));
            // An empty text means that the statement succeeded; anything else is the error, which
            // the failed check then shows.
            ASSERT_EQ(stored, QString());
        }
    }

    // A copy of the program whose settings name the week and the test's database.
    QString programWith(const QString &name, const Week &week) const
    {
        const QString program = TestSupport::programPath(name);
        // For SQLite the setting names the directory that holds the database, not the file itself.
        // For PostgreSQL it is the connection string.
        const QString files = db.kind() == Engine::Sqlite
            ? QStringLiteral("Database Path=%1").arg(QFileInfo(db.name()).absolutePath())
            : QStringLiteral("Database Server=%1").arg(db.connection());
        // The settings lie beside the executable, where the programs look for them, and replace
        // whatever was stored there. They must therefore be written before the program is started.
        TestSupport::store(QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini"),
                           QStringLiteral("[Files]\n%1\n[Calendar]\nWorking Days=%2\n")
                               .arg(files, QString::fromLatin1(week.setting))
                               .toUtf8());
        return program;
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
    // this initializer.
    HolidayDb::TestDatabase db{GetParam()};
};

TEST_P(WorkingDays, OrvholidaysAnswersAsNumpy)
{
    // One round for each week, since the week is a setting of the program and numpy is told of it
    // once per run.
    for (const Week *week : {&MondayToFriday, &SundayToThursday}) {
        std::vector<const Case *> cases;
        for (const Case &c : Cases) {
            if (c.week == week)
                cases.push_back(&c);
        }
        const QStringList expected = numpyAnswers(*week, cases);
        // The answers are read by index below, so a reference that stopped early has to end the
        // test here.
        ASSERT_EQ(expected.size(), qsizetype(cases.size()));
        // This comes inside the loop because the second week has to replace the first one in the
        // settings.
        const QString program = programWith(QStringLiteral("orvholidays"), *week);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Outcome got = run(program, cases[i]->arguments);
            EXPECT_EQ(got.exitCode, 0) << cases[i]->name << ": " << got.err.toStdString();
            // Both ends count in workdays: from Monday 2027-12-20 to Friday 2028-01-07 there are 5
            // days before Christmas, 4 from the 28th to the 31st because Bridge Day is off, and 5
            // in January, which makes 14.
            EXPECT_EQ(got.out.trimmed(), expected[qsizetype(i)]) << cases[i]->name;
        }
    }
}

// The expected texts are written out here, since numpy knows nothing of names. The command answers
// in two ways: the exit code is 0 for a day off and 1 for a working day, and the output gives the
// reason.
TEST_P(WorkingDays, OrvholidaysSaysWhichDaysAreOff)
{
    const QString program = programWith(QStringLiteral("orvholidays"), MondayToFriday);
    // Two of the days off lie on the weekend of 25 and 26 December 2027: the Saturday is reported
    // as Christmas, because a holiday's name goes before the weekday's, and the Sunday, without a
    // holiday, by its weekday. A holiday that is no day off leaves its day a working day with no
    // output.
    struct DayCase
    {
        const char *name;
        const char *date;
        int exitCode;
        const char *out;
    };
    // clang-format off
    const DayCase days[] = {
        {"Holiday",                    "2027-12-27", 0, "Bridge Day\n"},
        {"HolidayBeforeItsWeekday",    "2027-12-25", 0, "Christmas\n"},
        {"Weekend",                    "2027-12-26", 0, "Sunday\n"},
        {"RecurringOnFirstOfMarch",    "2027-03-01", 0, "Founders Day\n"},
        {"NotADayOff",                 "2027-12-17", 1, ""},
        {"WorkingDay",                 "2027-12-28", 1, ""},
    };
    // clang-format on
    for (const DayCase &c : days) {
        // The exit code is what a script would test, so it is checked separately from the text.
        const Outcome got = run(program, {QStringLiteral("is-day-off"), QString::fromLatin1(c.date)});
        EXPECT_EQ(got.exitCode, c.exitCode) << c.name << ": " << got.err.toStdString();
        EXPECT_EQ(got.out, QString::fromUtf8(c.out)) << c.name;
    }
    // A day off whose reason cannot be written is no answer at all: 1 would read as a working day.
    QProcess full;
    // On Linux every write to /dev/full fails as if the disk were full, which makes the output
    // fail without filling anything.
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(program, {QStringLiteral("is-day-off"), QStringLiteral("2027-12-27")});
    ASSERT_TRUE(full.waitForFinished(60000));
    // The code differs from 0 and 1, the two answers, and also from 2, which stands for a wrong
    // command line.
    EXPECT_EQ(full.exitCode(), 3) << full.readAllStandardError().constData();

    // Both ends belong to the range: New Year on the last day is listed. Without an option the
    // list also has holidays that are no days off, such as the Office Party, while plain weekend
    // days do not appear.
    const Outcome listed = run(program,
                               {QStringLiteral("days"), QStringLiteral("2027-12-01"), QStringLiteral("2028-01-01")});
    EXPECT_EQ(listed.out,
              QStringLiteral("2027-12-17\tOffice Party\tNo\n2027-12-25\tChristmas\tYes\n"
                             "2027-12-27\tBridge Day\tYes\n2028-01-01\tNew Year\tYes\n"));
    const Outcome daysOff = run(program,
                                {QStringLiteral("days"), QStringLiteral("2028-02-01"), QStringLiteral("2028-05-31"),
                                 QStringLiteral("--days-off")});
    // Valentine on 14 February is left out because it is no day off. Founders Day, stored as 29
    // February 2024, is expected on 1 March although 2028 is a leap year too. Two holidays on 3
    // May give two lines, not one merged day.
    EXPECT_EQ(daysOff.out,
              QStringLiteral("2028-03-01\tFounders Day\tYes\n2028-05-03\tHarbour Day\tYes\n"
                             "2028-05-03\tHarbour Fair\tYes\n"));

    // A description's tabs and line breaks are escaped, so that the columns hold.
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) VALUES "
                                    "('Tab\tand\nbreak', '2090-07-04', 0, 0, NULL)")),
              QString());
    // July 2090 has none of the fixture's holidays, recurring ones included, so the row just
    // stored is the only one that can be listed.
    const Outcome odd = run(program,
                            {QStringLiteral("days"), QStringLiteral("2090-07-01"), QStringLiteral("2090-07-31")});
    // The stored text holds a real tab and a real line break; the output has to show a backslash
    // and a letter for each.
    EXPECT_TRUE(odd.out.startsWith(QStringLiteral("2090-07-04\tTab\\tand\\nbreak\t"))) << odd.out.toStdString();
    // One line break in all shows that the one in the description did not split the row.
    EXPECT_EQ(odd.out.count(QLatin1Char('\n')), 1) << odd.out.toStdString();
}

// A command line that makes no sense ends with code 2, which a script can tell apart from the
// answers 0 and 1.
TEST_P(WorkingDays, OrvholidaysRefusesWhatIsNoDateOrNumber)
{
    const QString program = programWith(QStringLiteral("orvholidays"), MondayToFriday);
    // The last column is the middle of the message; the frame around it is the same for all cases
    // and is added in the loop. The count "-1x" begins with a dash, yet it has to be refused as a
    // number and not as an unknown option.
    struct ErrorCase
    {
        const char *name;
        QStringList arguments;
        const char *err;
    };
    // clang-format off
    const ErrorCase errors[] = {
        {"NoSuchDay",      {"workdays", "2027-02-30", "2027-03-01"}, "'2027-02-30' is not a date (write dates as 2027-03-30)"},
        {"NotISO",         {"is-day-off", "12/25/2027"},             "'12/25/2027' is not a date (write dates as 2027-03-30)"},
        {"NoCount",        {"add-workdays", "2027-03-30"},           "add-workdays needs a DATE and a number N"},
        {"CountNoNumber",  {"add-workdays", "2027-03-30", "-1x"},    "'-1x' is not a whole number of working days"},
        {"CountTooLarge",  {"add-workdays", "2027-03-30", "9999999"}, "'9999999' is not a whole number of working days"},
        {"OptionOfAnother",{"workdays", "2027-01-01", "2027-02-01", "--days-off"}, "--days-off does not go with workdays"},
    };
    // clang-format on
    for (const ErrorCase &c : errors) {
        const Outcome got = run(program, c.arguments);
        EXPECT_EQ(got.exitCode, 2) << c.name;
        // The whole error output is compared, so nothing else may be printed beside the one line.
        EXPECT_EQ(got.err, QStringLiteral("orvholidays: %1 (see orvholidays --help)\n").arg(QString::fromUtf8(c.err)))
            << c.name;
    }
    // A day past the calendar's range is no answer.
    const Outcome far = run(program,
                            {QStringLiteral("add-workdays"), QStringLiteral("9999-12-30"), QStringLiteral("5")});
    // Code 1 and not 2: the command is well formed, and only its result falls outside the range.
    EXPECT_EQ(far.exitCode, 1);
    EXPECT_EQ(far.err, QStringLiteral("orvholidays: the working day lies outside 0100-01-01 to 9999-12-31\n"));
    // The last working day of the range is still found.
    EXPECT_EQ(run(program, {QStringLiteral("add-workdays"), QStringLiteral("9999-12-28"), QStringLiteral("3")}).out,
              QStringLiteral("9999-12-31\n"));

    // A week that is none: said, and Monday to Friday counted.
    TestSupport::store(QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini"),
                       QStringLiteral(
                           "[Files]\nDatabase Path=%1\nDatabase Server=%2\n[Calendar]\nWorking Days=Mon,Funday\n")
                           .arg(QFileInfo(db.name()).absolutePath(), db.connection())
                           .toUtf8());
    const Outcome week = run(program,
                             {QStringLiteral("workdays"), QStringLiteral("2027-12-20"), QStringLiteral("2027-12-26")});
    // One wrong name makes the whole setting invalid. Had only Monday been kept, the answer would
    // be 1; Monday to Friday gives 5 for the week from 20 to 26 December.
    EXPECT_EQ(week.out, QStringLiteral("5\n"));
    // The warning goes to the error stream, so a script that reads the standard output still gets
    // just the number.
    EXPECT_EQ(week.err,
              QStringLiteral("orvholidays: \"Working Days=Mon,Funday\" is no set of weekdays (such as "
                             "Mon,Tue,Wed,Thu,Fri); Mon,Tue,Wed,Thu,Fri is used\n"));
}

// Puts the same questions to the running calendar over D-Bus. One process answers all the calls,
// unlike orvholidays, which is started anew for each, so this test also covers holidays that
// change while the program runs.
TEST_P(WorkingDays, TheCalendarAnswersLinkedPrograms)
{
    // If an assertion leaves the test early, the destructor kills the calendar, so it does not
    // stay on the bus for later tests.
    QProcess calendar;
    const QString program = programWith(QStringLiteral("OrvClndr"), MondayToFriday);
    calendar.setWorkingDirectory(QFileInfo(program).absolutePath());
    calendar.start(program, {});
    // Runs one method of the Holidays interface through gdbus. The "--" ends gdbus' own options;
    // without it, a negative count such as "-1" would be taken for one.
    auto call = [](const QString &method, const QStringList &arguments) {
        return run(QStringLiteral("gdbus"),
                   QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                               QStringLiteral("org.orvan.OrvClndr"), QStringLiteral("--object-path"),
                               QStringLiteral("/Holidays"), QStringLiteral("--method"),
                               QStringLiteral("org.orvan.OrvClndr.Holidays.") + method, QStringLiteral("--")}
                       + arguments);
    };
    // The start returns before the calendar is on the bus, so a harmless question is repeated
    // until it is answered, for at most 30 seconds. Calls made earlier would fail for no fault of
    // the interface.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return call(QStringLiteral("IsDayOff"), {QStringLiteral("2027-12-28")}).exitCode == 0; }, 30000));

    std::vector<const Case *> cases;
    for (const Case &c : Cases) {
        // The running calendar was given Monday to Friday, so only the cases of that week can be
        // compared.
        if (c.week == &MondayToFriday)
            cases.push_back(&c);
    }
    const QStringList expected = numpyAnswers(MondayToFriday, cases);
    ASSERT_EQ(expected.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const QStringList &a = cases[i]->arguments;
        // The cases are written as orvholidays commands; the first word decides which method is
        // called in its place.
        const bool count = a[0] == QLatin1String("workdays");
        const Outcome got = call(count ? QStringLiteral("WorkingDaysBetween") : QStringLiteral("AddWorkingDays"),
                                 {a[1], a[2]});
        // gdbus prints the reply as a tuple, even for one value: a count of 14 as "(14,)" and a
        // date with quotes as "('2027-12-28',)". The bare answers from numpy are wrapped in the
        // same way.
        EXPECT_EQ(got.out.trimmed(),
                  (count ? QStringLiteral("(%1,)") : QStringLiteral("('%1',)")).arg(expected[qsizetype(i)]))
            << cases[i]->name << ": " << got.err.toStdString();
    }

    // Serves two tables: in the first, out is the whole reply, and in the second it is the
    // beginning of an error message.
    struct BusCase
    {
        const char *name;
        const char *method;
        QStringList arguments;
        const char *out;
    };
    // clang-format off
    const BusCase answers[] = {
        {"Holiday",    "IsDayOff",        {"2027-12-25"},               "(true, 'Christmas')"},
        {"Weekend",    "IsDayOff",        {"2027-12-26"},               "(true, 'Sunday')"},
        {"WorkingDay", "IsDayOff",        {"2027-12-17"},               "(false, '')"},
        {"Holidays",   "HolidaysBetween", {"2027-12-17", "2028-01-01"},
         "([('2027-12-17', 'Office Party', false), ('2027-12-25', 'Christmas', true), "
         "('2027-12-27', 'Bridge Day', true), ('2028-01-01', 'New Year', true)],)"},
        {"NoHolidays", "HolidaysBetween", {"2027-06-01", "2027-06-30"}, "(@a(ssb) [],)"},
    };
    // clang-format on
    for (const BusCase &c : answers) {
        const Outcome got = call(QString::fromLatin1(c.method), c.arguments);
        // The reply for a working day is false with an empty reason, even on the day of the Office
        // Party. An empty list is printed with its type, "@a(ssb) []", because gdbus could not
        // show otherwise what it is a list of.
        EXPECT_EQ(got.out.trimmed(), QString::fromUtf8(c.out)) << c.name << ": " << got.err.toStdString();
    }

    // clang-format off
    const BusCase refused[] = {
        {"NoSuchDay",     "IsDayOff",           {"2027-02-30"},               "'2027-02-30' is not a date"},
        {"NotISO",        "WorkingDaysBetween", {"12/25/2027", "2028-01-01"}, "'12/25/2027' is not a date"},
        {"OutOfRange",    "AddWorkingDays",     {"10000-01-01", "1"},         "'10000-01-01' is not a date"},
        {"BadSecondDate", "HolidaysBetween",    {"2027-01-01", "soon"},       "'soon' is not a date"},
    };
    // clang-format on
    for (const BusCase &c : refused) {
        const Outcome got = call(QString::fromLatin1(c.method), c.arguments);
        EXPECT_NE(got.exitCode, 0) << c.name;
        // The error has to arrive under D-Bus' standard name for invalid arguments, so that a
        // calling program can tell a bad date from a calendar that is not there. The text must
        // name the value at fault, also when it is the second one.
        EXPECT_TRUE(
            got.err.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs: ") + QString::fromUtf8(c.out)))
            << c.name << ": " << got.err.toStdString();
    }
    // A recurring day off that another program stores counts from the next call on.
    const QStringList june{QStringLiteral("2027-06-01"), QStringLiteral("2027-06-01")};
    // Asked before the row is stored, so that the calendar has already answered from the old
    // holidays. That makes the second call show that it does not keep on using them.
    EXPECT_EQ(call(QStringLiteral("WorkingDaysBetween"), june).out.trimmed(), QStringLiteral("(1,)"));
    // Stored for 1994 and recurring, so it reaches 1 June 2027 only by its month and day. MonthDay
    // is not given at all, as a program that does not know the column would leave it.
    ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring) VALUES "
                                    "('Midsummer', '1994-06-01', -1, -1)")),
              QString());
    EXPECT_EQ(call(QStringLiteral("WorkingDaysBetween"), june).out.trimmed(), QStringLiteral("(0,)"));

    // The date link is served as before.
    EXPECT_EQ(run(QStringLiteral("gdbus"),
                  {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   QStringLiteral("org.orvan.OrvClndr"), QStringLiteral("--object-path"),
                   QStringLiteral("/FormCalendar"), QStringLiteral("--method"),
                   QStringLiteral("org.orvan.OrvClndr.FormCalendar.Close")})
                  .exitCode,
              0);
    // Closing the form has to end the program by itself; it is not killed here.
    EXPECT_TRUE(calendar.waitForFinished(30000));
}

// Without this line GoogleTest would have no parameter values to run the tests above with. An
// engine added to BothEngines is covered by all of them.
INSTANTIATE_TEST_SUITE_P(BothEngines, WorkingDays, testing::ValuesIn(HolidayDb::BothEngines));

} // namespace
