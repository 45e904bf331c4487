// The schedule's File menu: public holidays, import and export, and what the
// grid and the calendar see afterwards.

#include "common/messageanswer.h"
#include "dialogs/message3dstate.h"
#include "interchange/holidayfile.h"
#include "schedule/formpublicholidays.h"
#include "schedule/interchangemenu.h"
#include "schedulefixture.h"

#include <QAction>
#include <QCheckBox>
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
                          EXPECT_EQ(dialog->regionBox()->currentText(), QStringLiteral("California (CA)"));
                          EXPECT_TRUE(dialog->sourceLabel()->text().startsWith(QStringLiteral("From date-holidays 3.")))
                              << dialog->sourceLabel()->text().toStdString();
                          // A label without a widget to go to shows its "&" as it is.
                          for (const QLabel *label : dialog->findChildren<QLabel *>()) {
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
                          dialog->reject();
                      }});
    item("MenuPublicHolidays")->trigger();
    // The fixture's recurring Independence Day and Christmas Day are there already; its "New Year's
    // Day" is not the data's "New Year’s Day".
    EXPECT_EQ(said,
              QStringLiteral(
                  "10 public holidays of United States of America, California will be added (2 are there already)."));
    const int added = 10;
    EXPECT_EQ(rows(), FixtureRows + added);
    EXPECT_TRUE(Globals.HolidaysChanged);
    EXPECT_EQ(db(QStringLiteral("SELECT Date, DayOff, Recurring FROM Holidays WHERE Description = 'Thanksgiving Day'")),
              QStringLiteral("2025-11-27|-1|0"));

    item("MenuPublicHolidays")->trigger();
    EXPECT_EQ(secondTime,
              QStringLiteral("All 12 public holidays of United States of America, California are there already."));
    EXPECT_FALSE(addEnabledAgain);
    EXPECT_EQ(rows(), FixtureRows + added);
}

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

TEST_F(InterchangeSchedule, ImportAsksAddsAndABrokenFileAddsNothing)
{
    const QString broken = files.filePath(QStringLiteral("broken.csv"));
    TestSupport::store(broken, "Description,Date\nGood,1994-07-01\nBad,1994-07-32\n");
    choose(broken);
    item("MenuImport")->trigger();
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Nothing was imported:\n%1:3: \"1994-07-32\" is not a date (write dates as "
                                         "2025-12-25)")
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
              QStringList{QStringLiteral("Exported 11 holidays to all.ics.\n1 holidays without a date are not in it: "
                                         "iCalendar has no events without a date.")});
}

} // namespace
