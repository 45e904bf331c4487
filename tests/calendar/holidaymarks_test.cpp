// The holidays on the calendar window: marks of the shown month, the Show
// Holidays switch, the hand-over to the schedule, and a database that cannot be
// used.

#include "calendar/commands/calendarmenu.h"
#include "calendar/controls/celllook.h"
#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "calendar/calendarholidays.h"
#include "calendar/formcalendar.h"
#include "holidaydata/engines/databaseengine.h"
#include "common/calendarwindow.h"
#include "common/testsupport.h"
#include "platform/datetime/datetext.h"
#include "state/programstate.h"
#include "calendar/month/monthgrid.h"
#include "dialogs/message3dstate.h"
#include "holidaydata/holidaydb.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset/recordset.h"
#include "schedule/scheduleentry.h"
#include "platform/screen/pointer.h"
#include "support/messageask.h"

#include "common/holdingproxy.h"
#include "common/messageanswer.h"
#include "common/postgresserver.h"
#include "holidaydata/holidayservice.h"

#include <QAccessible>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QAction>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Counter: date (recurring: R)
//   1, 2: 15 June 1994 (two on one day)    3: 20 June 1994       4: 20 June 1980 R (both kinds on the 20th)
// 40000: 4 July 1990 R (above the 16-bit range)  6: 29 February 1996 R
//   7: 31 December 1993 R                  8: 1 January 1992 R   9: no date
const QString Holidays = QStringLiteral(
    "INSERT INTO Holidays (Counter, Description, Date, DayOff, Recurring, MonthDay) VALUES "
    "(1, 'Founders Day', '1994-06-15', -1, 0, '1994-06-15'),"
    "(2, 'Staff Outing', '1994-06-15', 0, 0, '1994-06-15'),"
    "(3, 'Summer Fair', '1994-06-20', 0, 0, '1994-06-20'),"
    "(4, 'Old Custom', '1980-06-20', 0, -1, '1994-06-20'),"
    "(40000, 'Independence Day', '1990-07-04', -1, -1, '1994-07-04'),"
    "(6, 'Leap Day', '1996-02-29', 0, -1, '1994-03-01'),"
    "(7, 'New Year''s Eve', '1993-12-31', 0, -1, '1994-12-31'),"
    "(8, 'New Year''s Day', '1992-01-01', -1, -1, '1994-01-01'),"
    "(9, 'Undated', NULL, 0, 0, NULL);");

struct Handover
{
    qint64 holidayToShow;
    bool addMode;
    bool holidaysChanged;
    bool hourglass;
};

class HolidayMarks : public TestSupport::CalendarWindowTest
{
protected:
    void SetUp() override
    {
        reset();
        Globals.HolidaysChanged = true;
        path = Globals.DatabasePath + QStringLiteral("holidays.mdb");
        // The table as the program creates it, filled by another program.
        RecordSet creator;
        creator.setDatabaseName(path);
        ASSERT_TRUE(creator.refresh());
        ASSERT_EQ(HolidayDb::sqlite(path, Holidays), QString());
        ScheduleEntry::SetFunction([this](CalendarDoor *) {
            handovers.push_back({Globals.HolidayToShow, Globals.AddHolidayMode, Globals.HolidaysChanged,
                                 MousePointer::current() == MousePointer::Hourglass});
            return true;
        });
        show();
    }

    void TearDown() override
    {
        CalendarWindowTest::TearDown();
        ScheduleEntry::SetFunction({});
    }

    // The marked days of the shown month: "15" dated, "20R" recurring (bold).
    QString marks() const
    {
        QStringList marked;
        for (int day = 1; day <= window->daysInMonth(); ++day) {
            DayBox *cell = window->dayBox(MonthGrid::CellOfDay(day, window->firstBox()));
            if (HasHolidayColours(cell))
                marked << QString::number(day) + (Painted(cell).bold ? QStringLiteral("R") : QString());
        }
        return marked.join(QLatin1Char(' '));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), k, modifiers);
    }

    // Back from a schedule that hid the calendar, as its Close does.
    void returnFromSchedule()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    QString path;
    std::vector<Handover> handovers;
};

TEST_F(HolidayMarks, DatedAndRecurringHolidaysOfTheShownMonth)
{
    struct Case
    {
        QDate shown;
        const char *marks;
    };
    // clang-format off
    const Case cases[] = {
        {QDate(1994, 6, 1),  "15 20R"}, // two dated on the 15th; the 20th dated and recurring ends bold
        {QDate(1994, 7, 1),  "4R"},     // no dated holidays: June's marks are gone
        {QDate(1995, 7, 1),  "4R"},     // recurring from 1990 in every year shown
        {QDate(2026, 7, 1),  "4R"},
        {QDate(1980, 7, 1),  "4R"},
        {QDate(1995, 2, 1),  ""},       // 29 February recurring is marked on 1 March...
        {QDate(1996, 2, 1),  "29"},     // ...also in a leap year, where its own date is a dated one
        {QDate(1996, 3, 2),  "1R"},
        {QDate(1995, 3, 2),  "1R"},
        {QDate(1994, 12, 1), "31R"},    // December's range ends with the 31st, not January
        {QDate(1995, 1, 2),  "1R"},
        {QDate(1994, 6, 1),  "15 20R"},
    };
    // clang-format on
    for (const Case &c : cases) {
        startAt(c.shown);
        EXPECT_EQ(marks(), QString::fromLatin1(c.marks)) << c.shown.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(window->selectedBox(), MonthGrid::CellOfDay(c.shown.day(), window->firstBox()));
    }
    // Steps that stay in the month keep the month's marks rather than query again.
    const int queries = window->holidays()->monthQueries();
    key(Qt::Key_Right);
    EXPECT_EQ(window->holidays()->monthQueries(), queries);
    EXPECT_EQ(marks(), QStringLiteral("15 20R"));
}

TEST_F(HolidayMarks, ADaysTooltipNamesTheHolidaysMarkedOnIt)
{
    auto names = [this](const QDate &day) {
        QStringList list;
        for (const DayHoliday &h : window->holidaysOn(day))
            list << h.description + (h.dayOff ? QStringLiteral(" (day off)") : QString());
        return list.join(QStringLiteral(", "));
    };
    EXPECT_EQ(names(QDate(1994, 6, 15)), QStringLiteral("Founders Day (day off), Staff Outing"));
    EXPECT_EQ(names(QDate(2030, 7, 4)), QStringLiteral("Independence Day (day off)"));
    EXPECT_EQ(names(QDate(1995, 3, 1)), QStringLiteral("Leap Day")); // where the marks put it
    EXPECT_EQ(names(QDate(1996, 2, 29)), QStringLiteral("Leap Day")); // its own date
    EXPECT_EQ(names(QDate(2000, 2, 29)), QString());
    EXPECT_EQ(names(QDate(1994, 6, 16)), QString());
    startAt(QDate(1994, 6, 1));
    EXPECT_TRUE(window->toolTipOfBox(MonthGrid::CellOfDay(20, window->firstBox()))
                    .endsWith(QStringLiteral("Old Custom · Summer Fair")))
        << window->toolTipOfBox(MonthGrid::CellOfDay(20, window->firstBox())).toStdString();
    key(Qt::Key_H, Qt::ShiftModifier);
    EXPECT_EQ(names(QDate(1994, 6, 15)), QString());
}

TEST_F(HolidayMarks, ShowHolidaysOffClearsAtOnceAndTheHighlightStays)
{
    startAt(QDate(1994, 6, 14));
    const int highlighted = window->selectedBox();
    key(Qt::Key_H, Qt::ShiftModifier);
    EXPECT_EQ(marks(), QString());
    EXPECT_FALSE(Globals.ShowHolidays);
    EXPECT_FALSE(menu()->item(CalendarMenu::ItemShowHolidays)->isChecked());
    EXPECT_EQ(window->selectedBox(), highlighted);
    EXPECT_EQ(Painted(window->dayBox(highlighted)).back.rgb(), VbColor::toColor(CellLooks::selected().back).rgb());
    key(Qt::Key_PageUp);
    EXPECT_EQ(marks(), QString());

    menu()->item(CalendarMenu::ItemShowHolidays)->trigger();
    EXPECT_TRUE(Globals.ShowHolidays);
    EXPECT_EQ(marks(), QStringLiteral("4R"));

    // The setting is kept.
    key(Qt::Key_H, Qt::ShiftModifier);
    window->close();
    EXPECT_TRUE(
        TestSupport::contentOf(Globals.AppPath + QStringLiteral("orvuser.ini")).contains("Show Holidays=False"));
}

TEST_F(HolidayMarks, EnterHandsOverTheDaysHoliday)
{
    // A dated holiday: the schedule at the first holiday on or after the day.
    startAt(QDate(1994, 6, 15));
    key(Qt::Key_Return);
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(handovers[0].holidayToShow, -1);
    EXPECT_FALSE(handovers[0].addMode);
    EXPECT_FALSE(handovers[0].holidaysChanged);
    EXPECT_TRUE(handovers[0].hourglass);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    returnFromSchedule();

    // A recurring holiday whose Counter does not fit 16 bits.
    startAt(QDate(2030, 7, 4));
    key(Qt::Key_Enter);
    ASSERT_EQ(handovers.size(), 2u);
    EXPECT_EQ(handovers[1].holidayToShow, 40000);
    EXPECT_FALSE(handovers[1].addMode);
    returnFromSchedule();

    // A plain day: the add flow for it; the calendar stays for the schedule to hide.
    startAt(QDate(2030, 7, 5));
    key(Qt::Key_Return);
    ASSERT_EQ(handovers.size(), 3u);
    EXPECT_TRUE(handovers[2].addMode);
    EXPECT_TRUE(window->isVisible());

    // With Show Holidays off a plain day does nothing.
    key(Qt::Key_H, Qt::ShiftModifier);
    key(Qt::Key_Return);
    EXPECT_EQ(handovers.size(), 3u);
}

// With Show Holidays off the calendar knows only its recurring holidays: what Enter
// finds never depends on which month was marked before the option went off.
TEST_F(HolidayMarks, WithShowHolidaysOffEnterFindsOnlyRecurringHolidays)
{
    startAt(QDate(1994, 6, 15));
    key(Qt::Key_H, Qt::ShiftModifier);
    key(Qt::Key_Return); // a dated holiday only: nothing
    EXPECT_TRUE(handovers.empty());
    EXPECT_TRUE(window->isVisible());

    startAt(QDate(1990, 7, 4)); // the recurring holiday's own date
    key(Qt::Key_Return);
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(handovers[0].holidayToShow, -1);
    returnFromSchedule();

    startAt(QDate(1995, 6, 20)); // a recurring one of another year
    key(Qt::Key_Return);
    ASSERT_EQ(handovers.size(), 2u);
    EXPECT_EQ(handovers[1].holidayToShow, 4);
    EXPECT_FALSE(handovers[1].addMode);
}

TEST_F(HolidayMarks, DoubleClickOnADayHandsOverLikeEnter)
{
    startAt(QDate(1994, 6, 1));
    DayBox *cell = window->dayBox(MonthGrid::CellOfDay(20, window->firstBox()));
    QTest::mouseClick(cell, Qt::LeftButton);
    QTest::mouseDClick(cell, Qt::LeftButton);
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 20));
    EXPECT_EQ(handovers[0].holidayToShow, -1);
}

TEST_F(HolidayMarks, ChangesMadeWhileTheScheduleWasOpenShowOnReturn)
{
    startAt(QDate(1994, 6, 15));
    key(Qt::Key_Return);
    ASSERT_FALSE(window->isVisible());
    // What the schedule would do: a new recurring holiday, and the flag.
    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, "
                                               "MonthDay) VALUES ('Midsummer', '1991-06-24', 0, -1, '1994-06-24');")),
              QString());
    Globals.HolidaysChanged = true;
    returnFromSchedule();
    EXPECT_EQ(marks(), QStringLiteral("20R 24R")); // the 15th is the highlighted day
    EXPECT_EQ(Globals.HolidayToShow, -1);
}

TEST_F(HolidayMarks, AnotherProgramsHolidayShowsAfterTheNextMonthQuery)
{
    startAt(QDate(1994, 6, 1));
    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, "
                                               "MonthDay) VALUES ('Shell Day', '1994-06-25', 0, 0, '1994-06-25');")),
              QString());
    key(Qt::Key_PageUp);
    key(Qt::Key_PageDown);
    EXPECT_EQ(marks(), QStringLiteral("15 20R 25"));
}

// Recurring holidays that another program adds show at the next activation or
// the next step to another month, without a restart.
TEST_F(HolidayMarks, AnotherProgramsRecurringHolidayShowsAtActivationAndAtTheNextMonth)
{
    startAt(QDate(1994, 6, 1));
    // As after the schedule was opened and closed without a change.
    Globals.HolidaysChanged = false;
    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, "
                                               "MonthDay) VALUES ('Midsummer', '1991-06-24', 0, -1, '1994-06-24');")),
              QString());
    window->hide();
    returnFromSchedule();
    EXPECT_EQ(marks(), QStringLiteral("15 20R 24R"));

    ASSERT_EQ(HolidayDb::sqlite(path,
                                QStringLiteral("INSERT INTO Holidays (Description, Date, DayOff, Recurring, "
                                               "MonthDay) VALUES ('Lake Day', '1985-07-10', 0, -1, '1994-07-10');")),
              QString());
    key(Qt::Key_PageUp);
    EXPECT_EQ(marks(), QStringLiteral("4R 10R"));
}

// A step to a month that the last read brought with it reads nothing, unless
// the file has changed since: each way of changing it between two such steps
// shows at the second.
TEST_F(HolidayMarks, AChangeBetweenTwoStepsShowsAtTheSecond)
{
    auto shell = [this](const char *sql) {
        return [this, sql] { ASSERT_EQ(HolidayDb::sqlite(path, QString::fromUtf8(sql)), QString()); };
    };
    struct Case
    {
        const char *name;
        std::function<void()> change;
        const char *june;
    };
    // Each change stays for the cases after it.
    const Case cases[] = {
        {"another program adds a holiday",
         shell("INSERT INTO Holidays (Description, Date, DayOff, Recurring, MonthDay) "
               "VALUES ('Shell Day', '1994-06-25', 0, 0, '1994-06-25');"),
         "15 20R 25"},
        {"another program removes a day's holidays", shell("DELETE FROM Holidays WHERE Date = '1994-06-15';"),
         "20R 25"},
        // Its delete runs no trigger: the 20th stays in the table of days.
        {"another program re-dates one by INSERT OR REPLACE",
         shell("INSERT OR REPLACE INTO Holidays (Counter, Description, Date, DayOff, Recurring, MonthDay) "
               "VALUES (3, 'Summer Fair', '1994-06-26', 0, 0, '1994-06-26');"),
         "20R 25 26"},
        {"this program adds one over a connection of its own, as the schedule does",
         [this] {
             RecordSet schedule;
             schedule.setDatabaseName(path);
             ASSERT_TRUE(RequeryHolidays(schedule, HolidayQueryState{}, QDate(1994, 6, 1)));
             NewHolidayEntry entry;
             entry.Description = QStringLiteral("Session Day");
             entry.Date = QStringLiteral("6/27/1994");
             ASSERT_TRUE(AppendHoliday(schedule, entry));
         },
         "20R 25 26 27"},
    };
    window->holidays()->setReadBudgetUs(1e9);
    for (const Case &c : cases) {
        // From far away, so that June is read with the months around it.
        startAt(QDate(2010, 1, 1));
        startAt(QDate(1994, 6, 1));
        const int queries = window->holidays()->monthQueries();
        key(Qt::Key_PageUp);
        ASSERT_EQ(window->holidays()->monthQueries(), queries) << c.name << ": May was not held";
        c.change();
        key(Qt::Key_PageDown);
        EXPECT_EQ(marks(), QString::fromLatin1(c.june)) << c.name;
    }
    // Unchanged, the held months serve both steps.
    const int queries = window->holidays()->monthQueries();
    key(Qt::Key_PageUp);
    key(Qt::Key_PageDown);
    EXPECT_EQ(window->holidays()->monthQueries(), queries);
    EXPECT_EQ(marks(), QStringLiteral("20R 25 26 27"));
}

// ---- a database that cannot be used ------------------------------------------------

class UnusableDatabase : public TestSupport::CalendarWindowTest
{
protected:
    void SetUp() override
    {
        reset();
        Globals.HolidaysChanged = true;
        path = Globals.DatabasePath + QStringLiteral("holidays.mdb");
        TestSupport::store(path, QByteArray("Standard Jet DB holidays\r\n").repeated(100));
        // Enter hands over to a schedule that opens nothing: its own messages are its tests'.
        ScheduleEntry::SetFunction([](CalendarDoor *) { return false; });
        MessageAsk::SetFunction([this](const QString &text, int style, const QString &title) {
            boxes << title + QStringLiteral(": ") + text;
            styles << style;
            return MessageStyle::IDOK;
        });
        show();
    }
    void TearDown() override
    {
        CalendarWindowTest::TearDown();
        MessageAsk::SetFunction({});
        ScheduleEntry::SetFunction({});
    }

    QString path;
    QStringList boxes;
    QList<int> styles;
};

TEST_F(UnusableDatabase, OneMessageNamingFileAndCauseThenTheCalendarGoesOn)
{
    TestSupport::waitFor([this] { return !boxes.isEmpty(); }, 2000);
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Return})
        QTest::keyClick(window.get(), k);
    window->hide();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A round trip through the event queue: whatever the steps above posted has run.
    bool roundTrip = false;
    QTimer::singleShot(0, [&roundTrip] { roundTrip = true; });
    ASSERT_TRUE(TestSupport::waitFor([&roundTrip] { return roundTrip; }));

    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(boxes[0],
              QStringLiteral("Holiday Database: The holiday database\n") + path
                  + QStringLiteral("\ncannot be used: it is not an SQLite database.\n"
                                   "The calendar goes on without holiday marks."));
    EXPECT_EQ(styles[0], MessageStyle::MB_ICONEXCLAMATION);
    const QDate before = *Globals.CurrentDate;
    window->NextMonth();
    EXPECT_EQ(Globals.CurrentDate, before.addMonths(1));
    EXPECT_EQ(TestSupport::contentOf(path), QByteArray("Standard Jet DB holidays\r\n").repeated(100));
}

} // namespace

// A screen reader hears a day's holidays and their day-off state with its date,
// and the selection moves with the highlight.
TEST_F(HolidayMarks, ScreenReadersHearTheHolidaysOfEachDay)
{
    startAt(QDate(1994, 6, 14));
    auto cell = [this](int day) {
        return QAccessible::queryAccessibleInterface(window->dayBox(MonthGrid::CellOfDay(day, window->firstBox())));
    };
    const struct
    {
        int day;
        const char *name;
    } days[] = {
        // clang-format off
        {14, "Tuesday, June 14, 1994"},
        {15, "Wednesday, June 15, 1994, Founders Day, day off, Staff Outing"},
        {20, "Monday, June 20, 1994, Old Custom, Summer Fair"},
        // clang-format on
    };
    for (const auto &d : days) {
        EXPECT_EQ(cell(d.day)->text(QAccessible::Name), QString::fromUtf8(d.name));
        EXPECT_EQ(cell(d.day)->role(), QAccessible::Cell);
        EXPECT_EQ(cell(d.day)->state().selected, d.day == 14) << d.day;
    }
    key(Qt::Key_Right);
    EXPECT_TRUE(cell(15)->state().selected);
    EXPECT_TRUE(cell(15)->state().focused);
    EXPECT_FALSE(cell(14)->state().selected);
    startAt(QDate(2030, 7, 1));
    EXPECT_EQ(cell(4)->text(QAccessible::Name), QStringLiteral("Thursday, July 4, 2030, Independence Day, day off"));
}

namespace {

class ServerNotice : public TestSupport::CalendarWindowTest
{};

// The server goes while the user types in a dialog: the calendar says so once,
// after the dialog has closed, and the typing is never interrupted.
TEST_F(ServerNotice, AServerThatGoesWhileADialogIsTypedInIsToldOnceItCloses)
{
    HolidayDb::TestDatabase db(HolidayDb::Engine::Postgres);
    db.createFixture();
    reset();
    Globals.DatabaseServer = db.connection();
    UseDatabaseServer(Globals.DatabaseServer);
    QDialog dialog;
    auto *field = new QLineEdit(&dialog);
    std::vector<bool> dialogShownWhenTold;
    TestSupport::MessageAnswer answer([&](const QString &, int, const QString &) {
        dialogShownWhenTold.push_back(dialog.isVisible());
        return MessageStyle::IDOK;
    });
    make();
    show();
    auto *service = window->findChild<HolidayService *>();
    ASSERT_TRUE(service);
    ASSERT_TRUE(TestSupport::waitFor([&] { return service->followsChanges(); }, 10000));

    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Founders"));
    QSignalSpy lost(service, &HolidayService::connectionLost);
    PostgresServer::shared().stop();
    ASSERT_TRUE(lost.wait(10000));
    // The notice's turn comes while the dialog is open.
    QCoreApplication::processEvents();
    QTest::keyClicks(field, QStringLiteral(" Day"));
    EXPECT_EQ(field->text(), QStringLiteral("Founders Day"));
    dialog.close();
    EXPECT_TRUE(TestSupport::waitFor([&] { return !dialogShownWhenTold.empty(); }, 5000));
    EXPECT_EQ(dialogShownWhenTold, std::vector<bool>{false});
    ASSERT_TRUE(PostgresServer::shared().start());
}

} // namespace

namespace {

// The calendar on a server behind a proxy that can hold all traffic: the
// window's steps and Enter never wait for it, and what they asked for comes
// when the traffic is released.
class HeldServer : public HolidayMarks
{
protected:
    void SetUp() override
    {
        db.createFixture();
        ASSERT_EQ(db.sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Harvest', '1994-09-10'), "
                                        "('Fair', '1994-09-20')")),
                  QString());
        reset();
        Globals.HolidaysChanged = true;
        Globals.DatabaseServer = proxy.through(db.connection());
        UseDatabaseServer(Globals.DatabaseServer);
        ScheduleEntry::SetFunction([this](CalendarDoor *) {
            handovers.push_back({Globals.HolidayToShow, Globals.AddHolidayMode, Globals.HolidaysChanged,
                                 MousePointer::current() == MousePointer::Hourglass});
            return true;
        });
        make();
        show();
        ASSERT_TRUE(TestSupport::waitFor([&] { return marks() == QStringLiteral("15"); }, 10000))
            << marks().toStdString();
    }

    // The step's key, which must return though the server never answers.
    void timedKey(Qt::Key k)
    {
        QElapsedTimer took;
        took.start();
        key(k);
        EXPECT_LT(took.elapsed(), 2000) << "the key waited for the server";
    }

    HolidayDb::TestDatabase db{HolidayDb::Engine::Postgres};
    HoldingProxy proxy{PostgresServer::shared().socketFolder() + QStringLiteral("/.s.PGSQL.5432")};
};

TEST_F(HeldServer, MonthStepsAndEnterGoOnAndTheirAnswersComeOnRelease)
{
    proxy.hold();
    for (const Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp})
        timedKey(k);
    const QDate shown = *Globals.CurrentDate;
    // Back to June: its marks were read before the hold and are still known.
    startAt(QDate(1994, 6, 1));
    EXPECT_EQ(marks(), QStringLiteral("15"));
    // Enter on a day not read yet: nothing until the server answers, then the schedule on it.
    startAt(QDate(1994, 9, 10));
    timedKey(Qt::Key_Return);
    EXPECT_TRUE(handovers.empty());
    EXPECT_EQ(marks(), QString()) << "September's dated days are not in yet";

    proxy.release();
    // The 10th is the highlighted day.
    EXPECT_TRUE(TestSupport::waitFor([&] { return marks() == QStringLiteral("20"); }, 10000)) << marks().toStdString();
    EXPECT_TRUE(TestSupport::waitFor([&] { return !handovers.empty(); }, 10000));
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(handovers[0].holidayToShow, -1) << "the schedule on the dated holiday";
    EXPECT_FALSE(handovers[0].addMode);
    EXPECT_NE(shown, QDate(1994, 6, 1)) << "the keys stepped";
}

// Enter on a day whose answer is not in, then a step to another day or the
// schedule opened with H: the answer opens no schedule (again) on its own.
TEST_F(HeldServer, EnterIsDroppedWhenTheDayIsLeftBeforeItsAnswer)
{
    // Each on a day of its own: an answer once in is kept.
    struct
    {
        int day;
        Qt::Key then;
        size_t handovers;
        const char *marks;
    } cases[] = {{10, Qt::Key_Right, 0, "10 20"}, {20, Qt::Key_H, 1, "10"}};
    for (const auto &c : cases) {
        handovers.clear();
        proxy.hold();
        startAt(QDate(1994, 9, c.day));
        timedKey(Qt::Key_Return);
        timedKey(c.then);
        proxy.release();
        EXPECT_TRUE(TestSupport::waitFor([&] { return marks() == QString::fromLatin1(c.marks); }, 10000))
            << marks().toStdString();
        QTest::qWait(200);
        EXPECT_EQ(handovers.size(), c.handovers) << c.day;
        startAt(QDate(1994, 6, 1));
    }
}

} // namespace
