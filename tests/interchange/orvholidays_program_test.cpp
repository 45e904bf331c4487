// orvholidays as scripts run it: exit status, the one line on standard error,
// where it finds the database, and its work while the calendar and the
// schedule have the same database open (private bus, offscreen).

#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "calendar/formcalendar.h"
#include "schedule/calendardoor.h"
#include "calendar/month/monthgrid.h"
#include "common/calendarwindow.h"
#include "common/testsupport.h"
#include "holidaydata/holidaydb.h"
#include "holidaydata/recordset/recordset.h"
#include "schedule/formholidays.h"
#include "schedule/scheduleentry.h"
#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one finished run left behind. The tests compare standard error as a whole, so an additional
// warning fails them as much as a wrong message does.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects its result. Tests that need a redirection or a resource
// limit pass a shell as the program and hand it the path of orvholidays among the arguments.
Outcome orvholidays(const QStringList &arguments, const QByteArray &input = {},
                    const QString &program = qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/orvholidays"))
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Without the end of input, a run that reads standard input, such as "import -", would wait
    // for more until the time limit. The channel closes only once the input has been written.
    process.closeWriteChannel();
    // The event loop runs meanwhile: a calendar on the same file goes on.
    TestSupport::waitFor([&] { return process.state() == QProcess::NotRunning; }, 60000);
    // Read only after the process has ended, when the exit code is final and the output complete.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Each test gets a fixture of its own and thus a new, empty directory, which is removed
// afterwards. No test sees the holidays of another.
class Program : public testing::Test
{
protected:
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    QString database = dir.path();
    // Returns the full path, since the program's messages quote the path as it was given and the
    // expected texts are built from it.
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        TestSupport::store(path, bytes);
        return path;
    }
};

TEST_F(Program, ExitStatusAndOneLineOnStandardError)
{
    const QString broken = file("broken.csv", "Description,Date\nA,2025-01-01\nB,2025-02-30\n");
    const QString plain = file("plain.txt", "x");
    struct Case
    {
        const char *name;
        QStringList arguments;
        // 2 where the command line itself is wrong, such as an unknown command or option value,
        // and 1 where a valid command fails at its work, such as a broken file or an absent
        // database.
        int exitCode;
        QString err; // the whole of standard error
    };
    const QString db = QStringLiteral("--database");
    // /dev/zero never ends and holds no line break, so that case finishes only if the program
    // stops at the first NUL instead of reading a whole line or file first. Help succeeds and must
    // leave standard error empty.
    const Case cases[] = {
        {"BrokenFileNamesItsLine",
         {"import", broken, db, database},
         1,
         QStringLiteral("orvholidays: %1:3: \"2025-02-30\" is not a date (write dates as 2025-12-25 or 12/25/2025)\n")
             .arg(broken)},
        {"UnknownCommand",
         {"frobnicate"},
         2,
         QStringLiteral("orvholidays: unknown command 'frobnicate' (see orvholidays --help)\n")},
        {"OptionOfAnotherCommand",
         {"list", "--years", "2025", db, database},
         2,
         QStringLiteral("orvholidays: --years does not go with list (see orvholidays --help)\n")},
        {"FormatNotToBeTold",
         {"import", plain, db, database},
         2,
         QStringLiteral("orvholidays: cannot tell the format of '%1': name it .ics or .csv, or give --format "
                        "(see orvholidays --help)\n")
             .arg(plain)},
        {"NoDatabaseToList",
         {"list", db, dir.filePath(QStringLiteral("none"))},
         1,
         QStringLiteral("orvholidays: there is no holiday database at %1/holidays.mdb\n")
             .arg(dir.filePath(QStringLiteral("none")))},
        {"UnknownCountry",
         {"public", "XX", db, database},
         1,
         QStringLiteral("orvholidays: there are no public holidays for \"XX\" (public --list names the countries)\n")},
        {"RegionWithoutCountry",
         {"public", "-BY", db, database},
         2,
         QStringLiteral("orvholidays: '-BY' names no country: a region follows its country's code, such as DE-BY "
                        "(public --list names them) (see orvholidays --help)\n")},
        {"UnknownKind",
         {"public", "DE", "--types", "public,holy", db, database},
         2,
         QStringLiteral("orvholidays: --types takes public,bank,optional,school,observance, not 'holy' "
                        "(see orvholidays --help)\n")},
        {"EndlessInputOfNoText",
         {"import", "/dev/zero", "--format", "ics", db, database},
         1,
         QStringLiteral("orvholidays: /dev/zero:1: the line holds a NUL byte: this is no text file\n")},
        {"Help", {"--help"}, 0, QString()},
    };
    // The checks in the loop do not end the test, so one wrong message does not hide the results
    // of the cases after it.
    for (const Case &c : cases) {
        const Outcome outcome = orvholidays(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(outcome.err, c.err) << c.name;
    }
    // The broken file was refused before the database was even opened.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("holidays.mdb"))));
}

TEST_F(Program, StandardInputAndOutputAndTheScheduleOrder)
{
    // The rows are deliberately not in date order, and one description holds a comma and so needs
    // quotes. This tells the order of an export from that of a list, and tests the quoting both
    // ways.
    const QByteArray csv =
        "Description,Date,Day Off,Recurring\r\nZoo Day,2025-03-02,No,No\r\nApril Fool,2025-04-01,No,Yes\r\n"
        "\"Boxing Day, UK\",2024-12-26,Yes,No\r\n";
    // With "-" there is no file name whose ending could tell the format, so --format has to be
    // given.
    Outcome in = orvholidays({QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("--format"),
                              QStringLiteral("csv"), QStringLiteral("--database"), database},
                             csv);
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(in.out, QStringLiteral("Found 3 holidays in 3 records.\nImported 3 holidays; 0 were there already.\n"));
    // The same import again must add nothing: the holidays already stored are recognised and
    // counted instead of being doubled.
    const Outcome again = orvholidays({QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("--format"),
                                       QStringLiteral("csv"), QStringLiteral("--database"), database},
                                      csv);
    EXPECT_EQ(again.out,
              QStringLiteral("Found 3 holidays in 3 records.\nImported 0 holidays; 3 were there already.\n"));

    const Outcome out = orvholidays({QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--format"),
                                     QStringLiteral("csv"), QStringLiteral("--database"), database});
    EXPECT_EQ(out.exitCode, 0);
    // The export repeats the input byte for byte, which covers the header, the Yes and No columns,
    // the quotes, the CRLF line ends and the order of the import.
    EXPECT_EQ(out.out.toUtf8(), csv);

    struct Case
    {
        QStringList options;
        QStringList descriptions;
    };
    // Without --sort the list runs by date, so Boxing Day of 2024 leads although it was imported
    // last. --year 2025 drops it, which leaves two rows for the sort by recurring.
    const Case cases[] = {
        {{}, {"Boxing Day, UK", "Zoo Day", "April Fool"}},
        {{"--sort", "description"}, {"April Fool", "Boxing Day, UK", "Zoo Day"}},
        {{"--sort", "description", "--descending"}, {"Zoo Day", "Boxing Day, UK", "April Fool"}},
        // Yes is stored as -1, so it sorts first, as in the schedule.
        {{"--year", "2025", "--sort", "recurring"}, {"April Fool", "Zoo Day"}},
        {{"--month", "2025-04"}, {"April Fool"}},
        {{"--days-off"}, {"Boxing Day, UK"}},
    };
    for (const Case &c : cases) {
        const Outcome listed = orvholidays(QStringList{QStringLiteral("list"), QStringLiteral("--database"), database}
                                           + c.options);
        ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        QStringList descriptions;
        // The description is the first of the columns separated by tabs, so its own comma does no
        // harm. Skipping empty parts drops the piece after the last line end.
        for (const QString &line : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            descriptions << line.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(descriptions, c.descriptions) << c.options.join(QLatin1Char(' ')).toStdString();
    }
    const Outcome one = orvholidays({QStringLiteral("list"), QStringLiteral("--month"), QStringLiteral("2025-03"),
                                     QStringLiteral("--database"), database});
    // Pins a whole line: description, weekday, date, day off, recurring, and month with day.
    EXPECT_EQ(one.out, QStringLiteral("Zoo Day\tSunday\t2025-03-02\tNo\tNo\t03-02\n"));
}

TEST_F(Program, PublicTakesCodesAliasesRegionsKindsAndLanguages)
{
    const Outcome listed = orvholidays({QStringLiteral("public"), QStringLiteral("--list")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split(QLatin1Char('\n'));
    // Only the major version of the holiday data is fixed here, so a smaller update does not break
    // the test.
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("# date-holidays 3."))) << lines.value(0).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("AT-1\tAustria, Burgenland")));

    struct Case
    {
        // The country code may stand before or after the options; the Austrian case puts it after
        // --years to show that.
        QStringList arguments;
        // Names the country or region and the years, and its count covers all the rows added,
        // while the next field picks out a single one.
        QString said;
        QString rows; // the new rows, as sqlite3 prints them
    };
    // clang-format off
    const Case cases[] = {
        {{"IN", "--years", "2027"},
         "Added 6 public holidays of India, 2027 to 2027; 0 were there already.\n",
         "2027-01-26|Republic Day|-1"},
        // The region's name, and its names in the language asked for.
        {{"--years", "2027", "AT-1", "--language", "de"},
         "Added 13 public holidays of Austria, Burgenland, 2027 to 2027; 0 were there already.\n",
         "2027-12-26|2. Weihnachtstag|-1"},
        {{"SE", "--years", "2026", "--types", "bank"},
         "Added 16 public holidays of Sweden, 2026 to 2026; 0 were there already.\n",
         "2026-06-19|Midsummer Eve|0"},
        // The kinds asked for come beside the public holidays, not instead of them.
        {{"SE", "--years", "2026", "--types", "public,bank"},
         "Added 16 public holidays of Sweden, 2026 to 2026; 0 were there already.\n",
         "2026-06-06|National Day|-1"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A new database for each case. Sweden occurs twice, and in a shared one the second run
        // would find holidays already there instead of adding 16.
        QTemporaryDir fresh;
        const Outcome added = orvholidays(
            QStringList{QStringLiteral("public"), QStringLiteral("--database"), fresh.path()} + c.arguments);
        EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
        EXPECT_EQ(added.out, c.said);
        // sqlite3 separates the columns with "|", and a day off is stored as -1. Midsummer Eve,
        // asked for as a bank holiday, therefore ends in 0 and the public National Day in -1.
        const QString rows = HolidayDb::sqlite(fresh.filePath(QStringLiteral("holidays.mdb")),
                                               QStringLiteral("SELECT Date, Description, DayOff FROM Holidays"));
        EXPECT_TRUE(rows.split(QLatin1Char('\n')).contains(c.rows)) << rows.toStdString();
    }
}

// Output lost on the way (a full disk, a standard output the caller closed) is a
// failure with one line, never a success with rows missing.
TEST_F(Program, OutputThatCannotBeWrittenIsAFailure)
{
    const QString csv = file("many.csv", "Description,Date\nA,2025-01-01\nB,2025-02-01\n");
    // Gives the list something to write. A failure here ends the test, since the cases below would
    // then fail for another reason.
    ASSERT_EQ(orvholidays({QStringLiteral("import"), csv, QStringLiteral("--database"), database}).exitCode, 0);
    const QString program = qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/orvholidays");
    struct Case
    {
        QStringList arguments;
        // Shell syntax placed at the end of the command: /dev/full refuses each write as a full
        // disk would, and ">&-" starts the program with its standard output closed.
        const char *redirection;
        const char *reason;
    };
    // Help, version and the list of countries are included because they write to standard output
    // without touching a database, and a loss there must be reported just the same.
    const Case cases[] = {
        {{"list", "--database", database}, ">/dev/full", "No space left on device"},
        {{"public", "--list"}, ">/dev/full", "No space left on device"},
        {{"--help"}, ">/dev/full", "No space left on device"},
        {{"list", "--database", database}, ">&-", "Bad file descriptor"},
        {{"--version"}, ">&-", "Bad file descriptor"},
    };
    for (const Case &c : cases) {
        const QString what = c.arguments.join(QLatin1Char(' ')) + QLatin1Char(' ') + QLatin1String(c.redirection);
        // The argument after the script becomes $0, here the program, and the rest become "$@", so
        // paths and options need no quoting of their own. exec replaces the shell, so the exit
        // code is that of orvholidays.
        const Outcome outcome =
            orvholidays(QStringList{QStringLiteral("-c"),
                                    QStringLiteral("exec \"$0\" \"$@\" %1").arg(QLatin1String(c.redirection)), program}
                            + c.arguments,
                        {}, QStringLiteral("sh"));
        EXPECT_EQ(outcome.exitCode, 1) << qPrintable(what);
        EXPECT_EQ(
            outcome.err,
            QStringLiteral("orvholidays: the standard output cannot be written: %1\n").arg(QLatin1String(c.reason)))
            << qPrintable(what);
    }
}

TEST_F(Program, ListEscapesWhatWouldBreakItsColumnsAndCountsInTheSingular)
{
    // The file has no columns for day off and recurring; the row listed at the end shows what is
    // then stored, Yes and No.
    const Outcome one = orvholidays({QStringLiteral("import"), file("one.csv", "Description,Date\nOne,2025-05-05\n"),
                                     QStringLiteral("--database"), database});
    EXPECT_EQ(one.out, QStringLiteral("Found 1 holiday in 1 record.\nImported 1 holiday; 0 were there already.\n"));
    // Uses the file stored above again. Found and imported are counted separately, so the text
    // mixes "1 holiday" with "0 holidays" and says "1 was" instead of "were".
    const Outcome twice = orvholidays(
        {QStringLiteral("import"), dir.filePath(QStringLiteral("one.csv")), QStringLiteral("--database"), database});
    EXPECT_EQ(twice.out, QStringLiteral("Found 1 holiday in 1 record.\nImported 0 holidays; 1 was there already.\n"));
    // The schedule and sqlite3 may store what an import never does.
    HolidayDb::sqlite(dir.filePath(QStringLiteral("holidays.mdb")),
                      QStringLiteral("UPDATE Holidays SET Description = 'Tab' || char(9) || 'and' || char(13, 10) || "
                                     "'break \\t'"));
    const Outcome listed = orvholidays({QStringLiteral("list"), QStringLiteral("--database"), database});
    // A tab or line break in the description is shown as an escape, so the row stays one line with
    // its columns intact. The stored backslash is doubled, which keeps the text \t apart from a
    // real tab.
    EXPECT_EQ(listed.out, QStringLiteral("Tab\\tand\\r\\nbreak \\\\t\tMonday\t2025-05-05\tYes\tNo\t05-05\n"));
}

TEST_F(Program, ImportSaysWhatItFoundAndAddsFrequentRulesOnlyWhenAsked)
{
    // The weekly rule gives 6, 13 and 20 January 2025; the yearly one, with its count of three,
    // gives 1 June of 2024, 2025 and 2026.
    const QString ics =
        file("rules.ics",
             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:s\r\nDTSTART;VALUE=DATE:20250106\r\n"
             "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Stand-up\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:f\r\n"
             "DTSTART;VALUE=DATE:20240601\r\nRRULE:FREQ=YEARLY;COUNT=3\r\nSUMMARY:Fair\r\nEND:VEVENT\r\n"
             "END:VCALENDAR\r\n");
    const QStringList import{QStringLiteral("import"),     ics,     QStringLiteral("--years"), QStringLiteral("2025"),
                             QStringLiteral("--database"), database};
    // Of the yearly event only 2025 lies in the range, so 1 day is found and 2 dates are left out.
    // The 3 weekly days are reported separately, together with the option that would add them.
    EXPECT_EQ(orvholidays(import).out,
              QStringLiteral("Found 1 day in 1 event; left out: 2 dates outside 2025 to 2025, 3 days of rules that "
                             "repeat more often than every year (--frequent-rules yes adds them).\n"
                             "Imported 1 holiday; 0 were there already.\n"));
    // Now the 3 weekly days join the one of the fair, which makes 4. The fair's day was stored by
    // the first run, so 3 are new and 1 was there already.
    EXPECT_EQ(orvholidays(import + QStringList{QStringLiteral("--frequent-rules"), QStringLiteral("yes")}).out,
              QStringLiteral("Found 4 days in 2 events; left out: 2 dates outside 2025 to 2025.\n"
                             "Imported 3 holidays; 1 was there already.\n"));
}

TEST_F(Program, AFailedWriteSaysWhy)
{
    // An export of about 100 KB.
    QByteArray csv = "Description,Date\n";
    // 500 consecutive days with different names, so that none is taken for a duplicate and the
    // export grows well past the limit set below.
    for (int day = 0; day < 500; ++day)
        csv += "Day " + QByteArray::number(day) + ',' + QDate(2025, 1, 1).addDays(day).toString(Qt::ISODate).toLatin1()
            + '\n';
    ASSERT_EQ(
        orvholidays({QStringLiteral("import"), file("many.csv", csv), QStringLiteral("--database"), database}).exitCode,
        0);
    // Connects standard output to the device directly, without a shell. The export is large enough
    // to fail while rows are still being written, not just at the last flush.
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/orvholidays"),
               {QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("csv"),
                QStringLiteral("--database"), database});
    ASSERT_TRUE(full.waitForFinished(60000));
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(full.readAllStandardError()),
              QStringLiteral("orvholidays: the standard output cannot be written: No space left on device\n"));

    // Files that may not grow past 64 KB (SQLite's own stay smaller), as a full disk stops them.
    const QString target = dir.filePath(QStringLiteral("out.ics"));
    // A process that passes the file size limit is normally killed by SIGXFSZ. Ignoring the
    // signal, which lasts through exec, makes the write fail with an error the program can report.
    // bash counts the limit in units of 1024 bytes, so 64 means 64 KB; other shells may count in
    // 512.
    const Outcome limited =
        orvholidays({QStringLiteral("-c"),
                     QStringLiteral("trap '' XFSZ; ulimit -f 64; exec \"$0\" export \"$1\" --database \"$2\""),
                     qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/orvholidays"), target, database},
                    {}, QStringLiteral("/bin/bash"));
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_EQ(limited.err, QStringLiteral("orvholidays: %1 cannot be written: File too large\n").arg(target));
    // A failed export leaves no file at the target, so a script cannot mistake half a calendar for
    // a whole one.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(Program, FindsTheDatabaseAsTheCalendarDoes)
{
    // The settings file is looked for beside the program, so the test writes orvuser.ini into the
    // directory of the path it then runs.
    const QString program = TestSupport::programPath(QStringLiteral("orvholidays"));
    const QString settings = QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini");
    TestSupport::store(settings, QStringLiteral("[Files]\r\nDatabase Path=%1\r\n").arg(database).toUtf8());
    const QString csv = file("one.csv", "Description,Date\nFound,2025-05-05\n");
    // Runs without --database, so the settings file alone decides where the holidays go. The query
    // that follows looks into that directory and must find the row there.
    ASSERT_EQ(orvholidays({QStringLiteral("import"), csv}, {}, program).exitCode, 0);
    EXPECT_EQ(HolidayDb::sqlite(dir.filePath(QStringLiteral("holidays.mdb")),
                                QStringLiteral("SELECT Description FROM Holidays")),
              QStringLiteral("Found"));

    // A value of nothing but blanks counts as no path. The program has to stop with a message that
    // names the settings file, not fall back to some other directory.
    TestSupport::store(settings, "[Files]\nDatabase Path=  \n");
    const Outcome blank = orvholidays({QStringLiteral("list")}, {}, program);
    EXPECT_EQ(blank.exitCode, 1);
    EXPECT_EQ(blank.err,
              QStringLiteral("orvholidays: no path for the database: Database Path of %1 is blank\n").arg(settings));
}

// Adds nothing to the window fixture; the name of its own groups the test that runs orvholidays
// beside an open calendar.
class WhileTheCalendarRuns : public TestSupport::CalendarWindowTest
{};

TEST_F(WhileTheCalendarRuns, TheCalendarAndTheScheduleShowTheImportAfterTheirNextQuery)
{
    reset();
    Globals.HolidaysChanged = true;
    const QString path = Globals.DatabasePath + QStringLiteral("holidays.mdb");
    RecordSet creator;
    creator.setDatabaseName(path);
    ASSERT_TRUE(creator.refresh());
    show();
    // The day numbers checked below are meant for June 1994, so the window has to start in that
    // month.
    ASSERT_EQ(Globals.CurrentDate, QDate(1994, 6, 1));

    QTemporaryDir files;
    const QString ics = files.filePath(QStringLiteral("june.ics"));
    // DTEND is the first day after the event, so the festival covers 10 and 11 June but not 12
    // June.
    TestSupport::store(ics,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:19940610\r\n"
                       "DTEND;VALUE=DATE:19940612\r\nSUMMARY:Town Festival\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Another process writes to the database while this one shows the calendar from the same file,
    // so the import must succeed with the file in use.
    const Outcome imported = orvholidays(
        {QStringLiteral("import"), ics, QStringLiteral("--database"), Globals.DatabasePath});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    // Turns a day of the month into its cell, counted from the box in which the month begins, and
    // looks at the colours painted there. Call it only while June is shown.
    const auto marked = [this](int day) {
        return HasHolidayColours(window->dayBox(MonthGrid::CellOfDay(day, window->firstBox())));
    };
    // The next month query: away to July and back.
    window->MoveBy(30);
    // June has 30 days, so the two moves lead from 1 June to 1 July and back. Leaving the month
    // matters, because its holidays are queried again on the return.
    window->MoveBy(-30);
    EXPECT_TRUE(marked(10));
    EXPECT_TRUE(marked(11));
    EXPECT_FALSE(marked(12));

    // The schedule open on the same file: its next query has them too.
    ScheduleEntry::SetFunction({});
    ASSERT_TRUE(ShowFormHolidays(window->door()));
    auto *schedule = qobject_cast<FormHolidays *>(QApplication::topLevelWidgets().value(0));
    // The calendar window is a top-level widget too, and the order of the list is not defined, so
    // the schedule is found by its type.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<FormHolidays *>(top))
            schedule = form;
    }
    ASSERT_NE(schedule, nullptr);
    // One record for each day of the festival, which also shows that the database held no other
    // holidays before the import.
    EXPECT_EQ(schedule->records()->recordCount(), 2);
    // Overwrites the first file, so the second import brings only this event. Its yearly rule is
    // stored as a single recurring holiday.
    TestSupport::store(ics,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:19940704\r\n"
                       "RRULE:FREQ=YEARLY\r\nSUMMARY:Independence Day\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(orvholidays({QStringLiteral("import"), ics, QStringLiteral("--database"), Globals.DatabasePath}).exitCode,
              0);
    // Changing the order makes the schedule query again, and only then does it see the new
    // holiday: the two festival days and the recurring one make 3.
    schedule->MenuSortBy(FormHolidays::SortDescription);
    EXPECT_EQ(schedule->records()->recordCount(), 3);
    schedule->CloseSchedule();
}

} // namespace
