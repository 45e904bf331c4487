// The schedule's File menu: public holidays, import and export, and what the
// grid and the calendar see afterwards.

#include "common/messageanswer.h"
#include "dialogs/message3dstate.h"
#include "interchange/holidayfile.h"
#include "schedule/exchange/formimportoptions.h"
#include "schedule/exchange/formpublicholidays.h"
#include "schedule/exchange/interchangemenu.h"
#include "schedulefixture.h"
#include "settings/filelocations.h"
#include "support/translators.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Drives the schedule's public holidays, import and export actions as a user would, then checks
// the messages, the database rows and the grid. A test first sets what the action will meet: a
// file chooser that returns a path, a ModalWatch handler that operates the form, or a changed
// reply to a question. It then triggers the action, which comes back once the dialogs are closed,
// and compares what was recorded. Message texts gather in `told` and row counts are measured
// against FixtureRows, so steps within one test build on each other.
class InterchangeSchedule : public ScheduleTest
{
protected:
    void SetUp() override
    {
        // The English catalogue, as the program installs it: it holds the plural forms.
        const QString bin = qEnvironmentVariable("ORV_BIN_DIR") + QLatin1Char('/');
        // The expected messages need both plural forms, as in "2 days in 1 event". A failure here
        // is fatal: googletest then skips the test body but still runs TearDown.
        ASSERT_TRUE(InstallTranslators(LocateProgramFiles(bin).translationDirectory, QLocale(QStringLiteral("en_US"))));
        // The import's own dialog has a test of its own; elsewhere its defaults stand.
        InterchangeMenu::SetOptionsChooser([](QWidget *, const QString &, ImportOptions &) { return true; });
        openSchedule();
        // The public holidays the build wrote lie beside the built help file.
        Globals.HelpFile = qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/OrvClndr.Hlp");
        // Starts false so that a test finding it true afterwards knows its own menu action set it,
        // and one finding it false knows nothing was reported as changed.
        Globals.HolidaysChanged = false;
    }
    void TearDown() override
    {
        // The choosers are set through static functions and do not go away with the fixture
        // object. Left in place, they would hand this test's path and options to the next test in
        // the same process.
        InterchangeMenu::SetFileChooser({});
        InterchangeMenu::SetOptionsChooser({});
        ScheduleTest::TearDown();
    }

    // The name is the action's object name, not its menu text. It must exist, since findChild
    // gives null for an unknown name and the tests trigger the result directly.
    QAction *item(const char *name) const { return schedule->findChild<QAction *>(QString::fromLatin1(name)); }
    // Picks `path` in the next file dialog.
    void choose(const QString &path)
    {
        // The path is captured by value, so it outlives the caller's string. The choice stays
        // until it is replaced, which lets a test import the same file twice after one call.
        InterchangeMenu::SetFileChooser([path](QWidget *, bool) { return path; });
    }

    QTemporaryDir files;
    // Message texts in the order they appeared. Tests with several steps clear it between them, so
    // that each comparison covers one step alone.
    QStringList told;
    // The answer to the question about rules that repeat more often than every year.
    int frequentAnswer = MessageStyle::IDYES;
    // Records the text before replying. The reply is looked up when the question comes, so a test
    // may change frequentAnswer at any time before triggering. It is declared after the two
    // members it uses, so they are built before it and destroyed after it.
    TestSupport::MessageAnswer answer{[this](const QString &text, int, const QString &) {
        told << text;
        return text.contains(QStringLiteral("more often")) ? frequentAnswer : MessageStyle::IDYES;
    }};
};

// Opens the dialog twice, with one handler for each opening, in order. The first run adds what is
// new; the second, with the same year and region, must find nothing left to add.
TEST_F(InterchangeSchedule, PublicHolidaysOfTheLocalesCountryAddedOnceAndShown)
{
    QString said, secondTime;
    // Starts as the opposite of the expected value, so the check fails if the second handler never
    // runs.
    bool addEnabledAgain = true;
    bool yearsLeadToTheFirstYear = false;
    ModalWatch watch({[&](QWidget *window) {
                          auto *dialog = qobject_cast<FormPublicHolidays *>(window);
                          ASSERT_NE(dialog, nullptr);
                          // The test's locale is en_US; today is pinned to 1 June 1994.
                          EXPECT_EQ(dialog->countryBox()->currentData().toString(), QStringLiteral("US"));
                          EXPECT_EQ(dialog->firstYearBox()->value(), 1994);
                          EXPECT_EQ(dialog->lastYearBox()->value(), 1998);
                          dialog->firstYearBox()->setValue(2025);
                          dialog->lastYearBox()->setValue(2025);
                          // The region is picked by its code, not its shown text. findData gives
                          // -1 for an unknown code, which would leave no region selected and fail
                          // the text check below.
                          dialog->regionBox()->setCurrentIndex(dialog->regionBox()->findData(QStringLiteral("CA")));
                          said = dialog->countLabel()->text();
                          EXPECT_EQ(dialog->regionBox()->currentText(), QStringLiteral("California (CA)"));
                          EXPECT_TRUE(dialog->sourceLabel()->text().startsWith(QStringLiteral("From date-holidays 3.")))
                              << dialog->sourceLabel()->text().toStdString();
                          // A label without a widget to go to shows its "&" as it is.
                          for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                              // A doubled "&&" is a literal ampersand, so it is removed first; an
                              // "&" still left marks a shortcut letter. "&Years:" therefore needs
                              // a buddy, while "A && B" would not. text() returns a copy, so the
                              // label itself is unchanged.
                              if (label->text().remove(QStringLiteral("&&")).contains(QLatin1Char('&'))) {
                                  EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
                              }
                          }
                          QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
                      },
                      [&](QWidget *window) {
                          auto *dialog = qobject_cast<FormPublicHolidays *>(window);
                          ASSERT_NE(dialog, nullptr);
                          dialog->firstYearBox()->setValue(2025);
                          dialog->lastYearBox()->setValue(2025);
                          dialog->regionBox()->setCurrentIndex(dialog->regionBox()->findData(QStringLiteral("CA")));
                          secondTime = dialog->countLabel()->text();
                          addEnabledAgain = dialog->addButton()->isEnabled();
                          // Its letter leads to the first year, and the label shows no "&".
                          for (QLabel *label : dialog->findChildren<QLabel *>()) {
                              if (label->text() == QStringLiteral("&Years:"))
                                  yearsLeadToTheFirstYear = label->buddy() == dialog->firstYearBox();
                          }
                          // Closes the dialog without adding; the menu action can return only
                          // after that.
                          dialog->reject();
                      }});
    item("MenuPublicHolidays")->trigger();
    // The fixture's recurring Independence Day and Christmas Day are there already; its "New Year's
    // Day" is not the data's "New Year’s Day".
    EXPECT_EQ(said,
              QStringLiteral(
                  "10 public holidays of United States of America, California will be added (2 are there already)."));
    // The data gives 12 holidays for 2025 in California and 2 are in the fixture already: 12 - 2 =
    // 10.
    const int added = 10;
    EXPECT_EQ(rows(), FixtureRows + added);
    EXPECT_TRUE(Globals.HolidaysChanged);
    // Columns are joined by "|". The -1 in DayOff marks a day off, and the 0 in Recurring shows
    // that the holiday was stored for 2025 alone.
    EXPECT_EQ(db(QStringLiteral("SELECT Date, DayOff, Recurring FROM Holidays WHERE Description = 'Thanksgiving Day'")),
              QStringLiteral("2025-11-27|-1|0"));

    item("MenuPublicHolidays")->trigger();
    EXPECT_EQ(secondTime,
              QStringLiteral("All 12 public holidays of United States of America, California are there already."));
    EXPECT_FALSE(addEnabledAgain);
    EXPECT_TRUE(yearsLeadToTheFirstYear);
    EXPECT_EQ(rows(), FixtureRows + added);
}

// Valentine's Day arrives only through the observance box, while Thanksgiving Day comes with the
// public holidays, so one import shows both DayOff values side by side.
TEST_F(InterchangeSchedule, OtherKindsOfHolidayOnlyWhenCheckedAndNotDaysOff)
{
    QString plain, withObservances;
    ModalWatch watch({[&](QWidget *window) {
        auto *dialog = qobject_cast<FormPublicHolidays *>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->firstYearBox()->setValue(2025);
        dialog->lastYearBox()->setValue(2025);
        plain = dialog->countLabel()->text();
        for (QCheckBox *box : dialog->kindBoxes())
            EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
        // The count label must follow the box at once, as it is read again before anything is
        // added.
        dialog->findChild<QCheckBox *>(QStringLiteral("Check_observance"))->setChecked(true);
        withObservances = dialog->countLabel()->text();
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    }});
    item("MenuPublicHolidays")->trigger();
    EXPECT_NE(plain, withObservances);
    EXPECT_EQ(db(QStringLiteral("SELECT Date, DayOff FROM Holidays WHERE Description IN ('Valentine’s Day', "
                                "'Thanksgiving Day') ORDER BY Date")),
              QStringLiteral("2025-02-14|0\n2025-11-27|-1"));
}

// Three imports in a row: a broken file, a good one, then the good one again. The first must leave
// the row count as it was, which the later counts rely on.
TEST_F(InterchangeSchedule, ImportAsksAddsAndABrokenFileAddsNothing)
{
    const QString broken = files.filePath(QStringLiteral("broken.csv"));
    TestSupport::store(broken, "Description,Date\nGood,1994-07-01\nBad,1994-07-32\n");
    choose(broken);
    item("MenuImport")->trigger();
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Nothing was imported:\n%1:3: \"1994-07-32\" is not a date (write dates as "
                                         "2025-12-25 or 12/25/2025)")
                              .arg(broken)});
    EXPECT_EQ(rows(), FixtureRows);
    EXPECT_FALSE(Globals.HolidaysChanged);

    told.clear();
    const QString good = files.filePath(QStringLiteral("summer.ics"));
    // DTEND is exclusive in iCalendar: from 1 July up to 3 July covers 1 and 2 July, hence 2 days
    // from 1 event.
    TestSupport::store(good,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19940701\r\n"
                       "DTEND;VALUE=DATE:19940703\r\nSUMMARY:Summer Fair\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    choose(good);
    item("MenuImport")->trigger();
    EXPECT_EQ(told, QStringList{QStringLiteral("Found 2 days in 1 event.\nAdd 2 holidays from summer.ics?")});
    EXPECT_EQ(rows(), FixtureRows + 2);
    EXPECT_TRUE(Globals.HolidaysChanged);
    EXPECT_TRUE(column(0).contains(QStringLiteral("Summer Fair")));

    told.clear();
    // The chooser still returns summer.ics. With both days present there is nothing to confirm, so
    // the only message is the statement that they are there.
    item("MenuImport")->trigger();
    EXPECT_EQ(told, QStringList{QStringLiteral("All 2 holidays of summer.ics are there already.")});
    EXPECT_EQ(rows(), FixtureRows + 2);
}

TEST_F(InterchangeSchedule, ImportSaysWhatItFoundAndAsksAboutFrequentRulesApart)
{
    const QString path = files.filePath(QStringLiteral("rules.ics"));
    // The weekly rule gives 10 days, all in 2025. The yearly one, the first Saturday of March,
    // gives 2024-03-02, 2025-03-01 and 2026-03-07. With the years 2025 to 2026 the first falls
    // outside, and the last is replaced by the second "fair" event on 2026-03-14.
    TestSupport::store(
        path,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nUID:standup\r\nDTSTART;VALUE=DATE:20250106\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\n"
        "SUMMARY:Stand-up\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:fair\r\nDTSTART;VALUE=DATE:20240302\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=1SA\r\n"
        "SUMMARY:Fair\r\nEND:VEVENT\r\n"
        // This year's fair a week late.
        "BEGIN:VEVENT\r\nUID:fair\r\nRECURRENCE-ID;VALUE=DATE:20260307\r\nDTSTART;VALUE=DATE:20260314\r\n"
        "SUMMARY:Fair\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Buy presents\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:c\r\nSTATUS:CANCELLED\r\nDTSTART;VALUE=DATE:20250505\r\nSUMMARY:Off\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n");
    // Removes the chooser set in SetUp, which would accept the defaults unseen, so that the real
    // options dialog opens for the handler below.
    InterchangeMenu::SetOptionsChooser({});
    QString shownFile;
    ModalWatch watch({[&](QWidget *window) {
        auto *dialog = qobject_cast<FormImportOptions *>(window);
        ASSERT_NE(dialog, nullptr);
        // This year (pinned to 1994) and the next two, and days off, as orvholidays import.
        EXPECT_EQ(dialog->firstYearBox()->value(), 1994);
        EXPECT_EQ(dialog->lastYearBox()->value(), 1996);
        EXPECT_TRUE(dialog->dayOffBox()->isChecked());
        shownFile = dialog->findChild<QLabel *>(QStringLiteral("LabelFile"))->text();
        // Raising the last year first keeps the range in order throughout: 1994 to 2026, then 2025
        // to 2026.
        dialog->lastYearBox()->setValue(2026);
        dialog->firstYearBox()->setValue(2025);
        dialog->dayOffBox()->setChecked(false);
        QTest::keyClick(dialog, Qt::Key_Return);
    }});
    frequentAnswer = MessageStyle::IDNO;
    choose(path);
    item("MenuImport")->trigger();
    EXPECT_EQ(shownFile, QStringLiteral("rules.ics"));
    // The question about frequent rules comes first. Its No drops the 10 stand-up days, so the
    // second message counts only the 2 fair days, from the yearly event and the one that moves an
    // instance.
    EXPECT_EQ(told,
              (QStringList{QStringLiteral("rules.ics has rules that repeat more often than every year, such as a "
                                          "weekly meeting: 10 days in these years. Add them too?"),
                           QStringLiteral(
                               "Found 2 days in 2 events. Left out: 1 cancelled event, 1 to-do or "
                               "other item, 1 date outside 2025 to 2026, 1 instance moved by another event.\n"
                               "Add 2 holidays from rules.ics?")}));
    // DayOff is 0 in both rows because the box was unchecked in the dialog.
    EXPECT_EQ(db(QStringLiteral("SELECT Date, DayOff FROM Holidays WHERE Description = 'Fair' ORDER BY Date")),
              QStringLiteral("2025-03-01|0\n2026-03-14|0"));
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays WHERE Description = 'Stand-up'")), QStringLiteral("0"));
}

TEST_F(InterchangeSchedule, ExportWritesEveryHolidayAndSaysWhatIcsCannotHold)
{
    const QString csv = files.filePath(QStringLiteral("all.csv"));
    choose(csv);
    item("MenuExport")->trigger();
    ImportOptions options;
    // Reads the export back with the program's own CSV reader, so the count covers writing and
    // reading together. It includes the holiday without a date, which CSV can hold.
    const ReadResult back = ReadHolidayFile(TestSupport::contentOf(csv), FileFormat::Csv, options);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(int(back.holidays.size()), FixtureRows);
    EXPECT_EQ(told, QStringList{QStringLiteral("Exported 12 holidays to all.csv.")});

    told.clear();
    // A name without an extension: the export is expected to become all.ics, in iCalendar format.
    // Of the 12 holidays 11 are written, and the one without a date is reported.
    choose(files.filePath(QStringLiteral("all")));
    item("MenuExport")->trigger();
    EXPECT_TRUE(QFileInfo::exists(files.filePath(QStringLiteral("all.ics"))));
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Exported 11 holidays to all.ics.\n1 holiday without a date is not in it: "
                                         "iCalendar has no events without a date.")});
}

} // namespace
