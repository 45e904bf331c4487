// The schedule's File menu: public holidays, import and export, and what the
// grid and the calendar see afterwards.

#include "common/messageanswer.h"
#include "dialogs/message3dstate.h"
#include "interchange/holidayfile.h"
#include "schedule/formpublicholidays.h"
#include "schedule/interchangemenu.h"
#include "schedulefixture.h"
#include "support/filelocations.h"
#include "support/translators.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

class InterchangeSchedule : public ScheduleTest
{
protected:
    void SetUp() override
    {
        // The English catalogue, as the program installs it: it holds the plural forms.
        const QString bin = qEnvironmentVariable("ORV_BIN_DIR") + QLatin1Char('/');
        ASSERT_TRUE(InstallTranslators(LocateProgramFiles(bin).translationDirectory, QLocale(QStringLiteral("en_US"))));
        openSchedule();
        // The public holidays the build wrote lie beside the built help file.
        Globals.HelpFile = qEnvironmentVariable("ORV_BIN_DIR") + QStringLiteral("/OrvClndr.Hlp");
        Globals.HolidaysChanged = false;
    }
    void TearDown() override
    {
        InterchangeMenu::SetFileChooser({});
        ScheduleTest::TearDown();
    }

    QAction *item(const char *name) const { return schedule->findChild<QAction *>(QString::fromLatin1(name)); }
    // Picks `path` in the next file dialog.
    void choose(const QString &path)
    {
        InterchangeMenu::SetFileChooser([path](QWidget *, bool) { return path; });
    }

    QTemporaryDir files;
    QStringList told;
    TestSupport::MessageAnswer answer{[this](const QString &text, int, const QString &) {
        told << text;
        return MessageStyle::IDYES;
    }};
};

TEST_F(InterchangeSchedule, PublicHolidaysOfTheLocalesCountryAddedOnceAndShown)
{
    QString said, secondTime;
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
                          dialog->regionBox()->setCurrentIndex(dialog->regionBox()->findData(QStringLiteral("CA")));
                          said = dialog->countLabel()->text();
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
                          dialog->reject();
                      }});
    item("MenuPublicHolidays")->trigger();
    // The fixture's recurring New Year's Day, Independence Day and Christmas Day are there already.
    EXPECT_EQ(said, QStringLiteral("9 public holidays of United States (CA) will be added (3 are there already)."));
    const int added = 9;
    EXPECT_EQ(rows(), FixtureRows + added);
    EXPECT_TRUE(Globals.HolidaysChanged);
    EXPECT_EQ(db(QStringLiteral("SELECT Date, DayOff, Recurring FROM Holidays WHERE Description = 'Thanksgiving'")),
              QStringLiteral("2025-11-27|-1|0"));

    item("MenuPublicHolidays")->trigger();
    EXPECT_EQ(secondTime, QStringLiteral("All 12 public holidays of United States (CA) are there already."));
    EXPECT_FALSE(addEnabledAgain);
    EXPECT_TRUE(yearsLeadToTheFirstYear);
    EXPECT_EQ(rows(), FixtureRows + added);
}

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
    TestSupport::store(good,
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19940701\r\n"
                       "DTEND;VALUE=DATE:19940703\r\nSUMMARY:Summer Fair\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    choose(good);
    item("MenuImport")->trigger();
    EXPECT_EQ(told, QStringList{QStringLiteral("Add 2 holidays from summer.ics?")});
    EXPECT_EQ(rows(), FixtureRows + 2);
    EXPECT_TRUE(Globals.HolidaysChanged);
    EXPECT_TRUE(column(0).contains(QStringLiteral("Summer Fair")));

    told.clear();
    item("MenuImport")->trigger();
    EXPECT_EQ(told, QStringList{QStringLiteral("All 2 holidays of summer.ics are there already.")});
    EXPECT_EQ(rows(), FixtureRows + 2);
}

TEST_F(InterchangeSchedule, ExportWritesEveryHolidayAndSaysWhatIcsCannotHold)
{
    const QString csv = files.filePath(QStringLiteral("all.csv"));
    choose(csv);
    item("MenuExport")->trigger();
    ImportOptions options;
    const ReadResult back = ReadHolidayFile(TestSupport::contentOf(csv), FileFormat::Csv, options);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(int(back.holidays.size()), FixtureRows);
    EXPECT_EQ(told, QStringList{QStringLiteral("Exported 12 holidays to all.csv.")});

    told.clear();
    choose(files.filePath(QStringLiteral("all")));
    item("MenuExport")->trigger();
    EXPECT_TRUE(QFileInfo::exists(files.filePath(QStringLiteral("all.ics"))));
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Exported 11 holidays to all.ics.\n1 holiday without a date is not in it: "
                                         "iCalendar has no events without a date.")});
}

} // namespace
