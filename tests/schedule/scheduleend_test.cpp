// The program ending (SIGTERM) while the schedule's handlers are on the stack:
// nothing they use is destroyed under them, and a question that could not be
// asked is no Yes. In a program of its own: the end ends this test program's
// event loop.
#include "dialogs/message3d.h"
#include "schedulefixture.h"
#include "support/endrequests.h"

#include <QDialog>
#include <QTimer>

#include <csignal>

namespace {

class ScheduleEnd : public ScheduleTest
{
protected:
    // Runs `scenario` inside the application's own loop, as the program does, and
    // returns the loop's exit code (2 when it never ended).
    int runProgram(const std::function<void()> &scenario)
    {
        QObject::connect(&ends, &EndRequests::endRequested, calendar.get(), &FormCalendar::Terminate);
        QObject::connect(calendar.get(), &FormCalendar::ended, qApp, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(0, qApp, scenario);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
        watchdog.start(20000);
        return QApplication::exec();
    }

    EndRequests ends;
};

// Notes every window shown, and ends each dialog it is told to end as soon as it is there.
struct WindowsShown : QObject
{
    WindowsShown() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            names << watched->objectName();
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
        }
        return false;
    }
    QStringList names;
};

// The signal arrives while the new-holiday dialog is being built: the program
// ends once the dialog and the schedule's Add have returned, and adds nothing.
TEST_F(ScheduleEnd, ASigtermWhileTheNewHolidayDialogLoadsEndsTheProgramCleanly)
{
    openSchedule();
    ASSERT_TRUE(schedule);
    QPointer<FormHolidays> form = schedule;
    bool addReturned = false;
    const int code = runProgram([&] {
        // Runs in the first pending-event run of the dialog's load.
        QTimer::singleShot(0, qApp, [] {
            std::raise(SIGTERM);
            QCoreApplication::processEvents();
        });
        form->AddHoliday();
        addReturned = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(addReturned);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays;")), QString::number(FixtureRows));
}

// The append question cannot be shown while another box is open: that is a No,
// not a Yes, so no new-holiday dialog follows.
TEST_F(ScheduleEnd, AnAppendQuestionThatCannotBeShownAddsNothing)
{
    openSchedule();
    ASSERT_TRUE(schedule);
    QPointer<FormHolidays> form = schedule;
    WindowsShown shown;
    // Inside the open box, as a burst of keys reaches the grid in its pending events.
    QTimer::singleShot(0, qApp, [form] { emit form->grid()->appendRequested(); });
    ShowMessage3D(QStringLiteral("Delete Flag Day, 1994?"), 32 + 4 + 256, QStringLiteral("Delete Record"));
    EXPECT_FALSE(shown.names.contains(QStringLiteral("FormHolidayNew")))
        << shown.names.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays;")), QString::number(FixtureRows));
}

} // namespace
