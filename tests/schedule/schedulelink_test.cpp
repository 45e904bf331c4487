// Moving through the schedule's grid moves the calendar, and programs linked to
// the calendar see every holiday's date arrive, in order. The linked program is
// gdbus on the test's private session bus.

#include "schedulefixture.h"

#include "schedule/holidaytablemodel.h"
#include "calendar/formcalendar.h"
#include "platform/link/singleinstance.h"

#include <QAbstractButton>
#include <QAction>
#include <QProcess>

namespace {

class ScheduleLink : public ScheduleTest
{
protected:
    void SetUp() override { ASSERT_EQ(SingleInstance::claim(), SingleInstance::Claim::Claimed); }

    void startMonitor()
    {
        monitor.start(QStringLiteral("gdbus"),
                      {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"),
                       QStringLiteral("org.orvan.OrvClndr"), QStringLiteral("--object-path"),
                       QStringLiteral("/FormCalendar")});
        // gdbus names the owner once it has subscribed.
        ASSERT_TRUE(TestSupport::waitFor([this] {
            seen += QString::fromUtf8(monitor.readAllStandardOutput());
            return seen.contains(QStringLiteral("is owned by"));
        }));
        seen.clear();
    }

    // Reads what the linked program has received up to a status written now,
    // which reaches it after anything written before.
    bool seenUpToNow()
    {
        calendar->link()->setTextLinkStatus(QStringLiteral("up to now"));
        FlushSessionBus();
        return TestSupport::waitFor([this] {
            seen += QString::fromUtf8(monitor.readAllStandardOutput());
            return seen.contains(QStringLiteral("up to now"));
        });
    }

    // The date item's values the linked program received, a repeat of the one
    // before left out (the calendar writes back the date it was moved to).
    QStringList datesSeen(const QString &last)
    {
        FlushSessionBus();
        TestSupport::waitFor([&] {
            seen += QString::fromUtf8(monitor.readAllStandardOutput());
            return seen.contains(QStringLiteral("<'%1'>").arg(last));
        });
        QStringList dates;
        const QString key = QStringLiteral("{'TextLinkCalendar': <'");
        for (const QString &line : seen.split(QLatin1Char('\n'))) {
            const int at = line.indexOf(key);
            if (at < 0)
                continue;
            const int from = at + int(key.size());
            const QString date = line.mid(from, line.indexOf(QLatin1Char('\''), from) - from);
            if (dates.isEmpty() || dates.last() != date)
                dates << date;
        }
        return dates;
    }

    void TearDown() override
    {
        monitor.kill();
        monitor.waitForFinished();
        ScheduleTest::TearDown();
    }

    QProcess monitor;
    QString seen;
};

} // namespace

TEST_F(ScheduleLink, EachHolidaysDateArrivesInOrderWhileMovingThroughTheGrid)
{
    // A holiday dated before the calendar's first year: the calendar cannot show it.
    extraSql = QStringLiteral("INSERT INTO Holidays VALUES (13, 'Ancient', '0099-12-31', 0, 0, '1994-12-31');");
    openSchedule(QDate(1994, 6, 1));
    ASSERT_FALSE(HasFatalFailure());
    startMonitor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cell(1, HolidayTableModel::ColDescription), QStringLiteral("Ancient"));
    ASSERT_EQ(cell(1, HolidayTableModel::ColDate), QStringLiteral("12/31/0099"));

    grid()->setFocus();
    // Up to the undated holiday and the ancient one: neither moves the calendar.
    QTest::keyClick(grid(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(currentRow(), 0);
    QTest::keyClick(grid(), Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(grid(), Qt::Key_Down);
    ASSERT_EQ(cell(currentRow(), HolidayTableModel::ColDescription), QStringLiteral("Ärzte Day"));
    // The navigator's buttons are moves of the user too.
    QTest::mouseClick(schedule->dataControl()->button(RecordNavigator::Next), Qt::LeftButton);

    EXPECT_EQ(datesSeen(QStringLiteral("6/15/1994")),
              QStringList({QStringLiteral("7/4/1990"), QStringLiteral("1/1/1994"), QStringLiteral("4/4/1994"),
                           QStringLiteral("6/15/1994")}));
    // Board Meeting shares Ärzte Day's date: the calendar stays on it.
    EXPECT_EQ(caption(), QStringLiteral(" Board Meeting, 1994"));
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 15));
    EXPECT_EQ(calendar->link()->textLinkCalendar(), QStringLiteral("6/15/1994"));

    // The calendar has taken the date: the Select menu follows it.
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(datesSeen(QStringLiteral("12/26/1994")).mid(4),
              QStringList({QStringLiteral("12/25/1994"), QStringLiteral("12/26/1994")}));
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 12, 26));
    EXPECT_EQ(schedule->selectItem(FormHolidays::SelectMonth)->text(), QStringLiteral("December, 1994's Holidays"));
    EXPECT_FALSE(calendar->isVisible());
}

TEST_F(ScheduleLink, OpeningAndRequeryingMoveNothing)
{
    openSchedule(QDate(1994, 6, 1));
    ASSERT_FALSE(HasFatalFailure());
    startMonitor();
    ASSERT_FALSE(HasFatalFailure());
    schedule->sortItem(FormHolidays::SortDescription)->trigger();
    schedule->selectItem(FormHolidays::SelectYear)->trigger();
    EXPECT_TRUE(seenUpToNow());
    EXPECT_FALSE(seen.contains(QStringLiteral("TextLinkCalendar"))) << seen.toStdString();
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 1));
}

TEST_F(ScheduleLink, TabLeavesTheGridForTheNextControlAndWritesNoDate)
{
    openSchedule(QDate(1994, 6, 1));
    ASSERT_FALSE(HasFatalFailure());
    startMonitor();
    ASSERT_FALSE(HasFatalFailure());
    const int row = currentRow();
    const auto focusName = [] { return QApplication::focusWidget()->objectName(); };
    ASSERT_EQ(focusName(), QStringLiteral("Command3DClose"));

    QStringList forward;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focusName();
    }
    EXPECT_EQ(forward,
              QStringList({QStringLiteral("Command3DHelp"), QStringLiteral("TableHolidays"),
                           QStringLiteral("Command3DAdd"), QStringLiteral("Command3DDelete"),
                           QStringLiteral("Command3DClose")}));
    QStringList back;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << focusName();
    }
    EXPECT_EQ(back,
              QStringList({QStringLiteral("Command3DDelete"), QStringLiteral("Command3DAdd"),
                           QStringLiteral("TableHolidays")}));

    // Tab out of a cell being edited stores the edit and leaves the grid too.
    grid()->setCurrentIndex(grid()->model()->index(row, HolidayTableModel::ColDescription));
    QTest::keyClick(grid(), Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("s"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("Command3DAdd"));
    EXPECT_EQ(cell(row, HolidayTableModel::ColDescription), QStringLiteral("Ärzte Days"));

    EXPECT_EQ(currentRow(), row);
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 6, 1));
    EXPECT_TRUE(seenUpToNow());
    EXPECT_FALSE(seen.contains(QStringLiteral("TextLinkCalendar"))) << seen.toStdString();
}
