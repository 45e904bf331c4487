/*
 * Drives the holiday schedule window with key presses and mouse clicks, then checks the grid, the
 * caption, the database and the shared Globals. A test usually opens the calendar on a chosen day,
 * reaches the schedule from it and compares with the rows of the fixture. A modal dialog keeps the
 * click that opened it from returning, so its answers are queued in a ModalWatch before that
 * click; message questions can instead be answered by a function installed through MessageAnswer
 * or MessageAsk. Later tests make storing fail with a lock held by a second process, a removed
 * file or a junk file, and run the schedule against a database server that others change or that
 * never answers.
 */
#include "schedulefixture.h"

#include "calendar/calendarsettings.h"
#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "common/silentserver.h"
#include "calendar/month/monthgrid.h"
#include "dialogs/form3dmsgbox.h"
#include "holidaydata/databasestatus.h"
#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "dialogs/message3dstate.h"
#include "dialogs/windowhelpers.h"
#include "schedule/formholidaynew.h"
#include "schedule/holidaytablemodel.h"
#include "schedule/schedulerules.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/ssoption.h"
#include "help/helpcalls.h"
#include "help/helpviewer.h"
#include "support/inisettings.h"
#include "support/messageask.h"
#include "support/utilities.h"
#include "common/messageanswer.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

namespace {

using Col = HolidayTableModel::Column;

// Null when the window is another kind of dialog, which lets the caller assert on the result and
// report a wrong dialog as a test failure.
Form3DMsgBox *box(QWidget *window)
{
    return qobject_cast<Form3DMsgBox *>(window);
}

FormHolidayNew *newDialog(QWidget *window)
{
    return qobject_cast<FormHolidayNew *>(window);
}

// Types a holiday into the new-holiday dialog and confirms it.
ModalWatch::Action enterHoliday(const QString &description, const QString &date)
{
    // Both strings are captured by value: the action runs later, from inside the dialog's own
    // event loop, when the temporaries passed in may be gone.
    return [description, date](QWidget *window) {
        FormHolidayNew *dialog = newDialog(window);
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->textInput(0), description);
        // The dialog has to stay open after this key, since the date is typed next and OK is
        // clicked last.
        QTest::keyClick(dialog->textInput(0), Qt::Key_Return);
        // Selecting first makes the typed date replace a prefilled one. An empty date types
        // nothing and leaves the field as it was, which the append test uses to store a holiday
        // without a date.
        dialog->textInput(1)->selectAll();
        QTest::keyClicks(dialog->textInput(1), date);
        QTest::mouseClick(dialog->command(FormHolidayNew::ButtonOk), Qt::LeftButton);
    };
}

// The caption must match in full, ampersand included: "&Yes" finds the button, "Yes" would not.
// Without a match nothing is clicked.
ModalWatch::Action pressButton(const QString &caption)
{
    return [caption](QWidget *window) {
        Form3DMsgBox *b = box(window);
        ASSERT_TRUE(b);
        for (int i = 0; i < b->buttonCount(); ++i) {
            if (b->button(i)->text() == caption)
                QTest::mouseClick(b->button(i), Qt::LeftButton);
        }
    };
}

// Adds to the shared fixture what these tests repeat: typing into a cell, finding a row by its
// description, and opening the schedule on a server.
class Schedule : public ScheduleTest
{
protected:
    // Opens a cell's editor with F2, types over its text and presses Enter.
    void editCell(int row, int column, const QString &text)
    {
        grid()->setFocus();
        grid()->setCurrentIndex(grid()->model()->index(row, column));
        QTest::keyClick(grid(), Qt::Key_F2);
        // The editor is found as the widget that has the focus, so the grid must be focused before
        // F2 and must open the editor while handling that key. Only text cells fit here; the
        // Yes/No cells open a combo box and are driven by hand in their own test.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid stores the text once the Return key is handled, so pending events run here
        // before the caller looks at the database.
        QCoreApplication::processEvents();
    }

    // Gives the first row with exactly this description, or -1 when there is none. The number
    // holds only until the rows are sorted or read again.
    int rowOf(const QString &description) const { return int(column(Col::ColDescription).indexOf(description)); }

    // The calendar on a database server, and the schedule opened with H.
    void openScheduleOn(const HolidayDb::TestDatabase &server)
    {
        TestSupport::resetProgram(QDate(1994, 6, 1));
        Globals.DatabaseServer = server.connection();
        // The server is put in use before the calendar is built, so that the calendar and the
        // schedule opened from it both start on the server.
        UseDatabaseServer(Globals.DatabaseServer);
        calendar = std::make_unique<FormCalendar>();
        calendar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar.get()));
        QTest::keyClick(calendar.get(), Qt::Key_H);
        schedule = findSchedule();
        ASSERT_TRUE(schedule);
        // A failed ASSERT leaves this helper but not the test that called it, so callers check
        // HasFatalFailure() before they go on.
        ASSERT_EQ(rows(), FixtureRows);
    }
};

} // namespace

TEST_F(Schedule, OpensOnTheFirstHolidayOnOrAfterTheCalendarsDayWithTheCalendarHidden)
{
    openSchedule(QDate(1994, 6, 1));

    EXPECT_EQ(schedule->windowTitle(), QStringLiteral("Holidays"));
    EXPECT_TRUE(schedule->isVisible());
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(rows(), FixtureRows);
    EXPECT_EQ(caption(), QStringLiteral(" Ärzte Day, 1994"));
    // Four rows sort before 6/1/1994, the undated one among them, so zero-based row 4 is the first
    // holiday on or after the calendar's day.
    ASSERT_EQ(currentRow(), 4);
    EXPECT_EQ(QStringList({cell(4, 0), cell(4, 1), cell(4, 2), cell(4, 3), cell(4, 4), cell(4, 5)}),
              QStringList({QStringLiteral("Ärzte Day"), QStringLiteral("Wednesday"), QStringLiteral("6/15/1994"),
                           QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("6/15/1994")}));
    // The first query is by date ascending; the undated holiday comes first.
    EXPECT_EQ(column(Col::ColDescription).mid(0, 4),
              QStringList({QStringLiteral("Undated"), QStringLiteral("Independence Day"),
                           QStringLiteral("New Year's Day"), QStringLiteral("easter Monday")}));
    EXPECT_EQ(cell(0, Col::ColDate), QString());
    EXPECT_EQ(cell(0, Col::ColDay), QString());

    QStringList headers;
    for (int number = 1; number <= grid()->columnCount(); ++number)
        headers << grid()->columnName(number);
    EXPECT_EQ(headers,
              QStringList({QStringLiteral("Description"), QStringLiteral("Day"), QStringLiteral("Date"),
                           QStringLiteral("Day Off"), QStringLiteral("Recurring"), QStringLiteral("MM-DD")}));
    // These two count columns from 1, as columnName() does, while cell() counts from 0: the date
    // is column 3 here and cell(4, 2) above.
    EXPECT_EQ(schedule->dateColumn(), 3);
    EXPECT_EQ(schedule->recurringColumn(), 5);

    EXPECT_TRUE(schedule->command(FormHolidays::ButtonDelete)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), schedule->command(FormHolidays::ButtonClose));
    EXPECT_EQ(HelpContextOf(schedule), 1021);
    EXPECT_EQ(HelpContextOf(grid()), 1021);
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

TEST_F(Schedule, TheDayColumnAndTheMonthSelectionUseTheNamesThatStandAlone)
{
    // A default-constructed QLocale copies the current default, which is put back as soon as both
    // texts are read. The default belongs to the whole process and would otherwise carry Finnish
    // into the tests that follow.
    const QLocale saved;
    // Finnish tells the two forms apart: "kesäkuu" stands alone where a date has "kesäkuuta", and
    // "keskiviikko" where a sentence has "keskiviikkona". In English both forms are the same, so a
    // mix-up would not show.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    openSchedule(QDate(1994, 6, 1));
    const QString day = cell(rowOf(QStringLiteral("Ärzte Day")), Col::ColDay);
    const QString month = schedule->selectItem(FormHolidays::SelectMonth)->text();
    QLocale::setDefault(saved);
    EXPECT_EQ(day, QStringLiteral("keskiviikko"));
    EXPECT_EQ(month, QStringLiteral("kesäkuu, 1994's Holidays"));
}

TEST_F(Schedule, MenusCarryTheirCaptionsAndOneCheckMarkEach)
{
    openSchedule(QDate(1994, 6, 1));

    QStringList titles;
    for (QAction *menu : schedule->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("&File"), QStringLiteral("&Sort by"), QStringLiteral("Se&lect"),
                           QStringLiteral("&Window")}));

    // Turns a menu into one string per entry: "-" for a separator and a trailing " *" for a
    // checked item. Comparing whole lists then checks order, captions and check marks together.
    const auto texts = [](QMenu *menu) {
        QStringList items;
        for (QAction *a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text())
                    + (a->isChecked() ? QStringLiteral(" *") : QString());
        return items;
    };
    const QList<QAction *> menus = schedule->menuBar()->actions();
    EXPECT_EQ(texts(menus[0]->menu()),
              (QStringList{"Add &Public Holidays...", "&Import...", "&Export...", "-", "&Close"}));
    EXPECT_EQ(texts(menus[1]->menu()),
              QStringList({QStringLiteral("D&escription"), QStringLiteral("&Date *"), QStringLiteral("&Month, Day"),
                           QStringLiteral("Day &Off"), QStringLiteral("&Recurring"), QStringLiteral("-"),
                           QStringLiteral("De&scending")}));
    // The year and month entries are built from the calendar's day, here June 1, 1994.
    EXPECT_EQ(texts(menus[2]->menu()),
              QStringList({QStringLiteral("&All Holidays *"), QStringLiteral("1994's Holidays"),
                           QStringLiteral("June, 1994's Holidays"), QStringLiteral("-"),
                           QStringLiteral("&Days Off Only")}));
    EXPECT_EQ(texts(menus[3]->menu()), QStringList({QStringLiteral("&Center"), QStringLiteral("&Factory Settings")}));
}

// The direction item names the order that the next click will bring, not the one in force. It
// therefore reads "Descending" while the list is ascending, and its state shows in the caption,
// never in a check mark.
TEST_F(Schedule, TheDirectionsFirstClickSortsDescendingAndAKeyChosenThenStaysDescending)
{
    openSchedule();
    QAction *direction = schedule->sortItem(FormHolidays::SortDirectionItem);

    direction->trigger();
    EXPECT_EQ(direction->text(), QStringLiteral("A&scending"));
    EXPECT_FALSE(direction->isChecked());
    // Descending by date puts the 1996 holiday first and sends the undated one from the top to the
    // bottom.
    EXPECT_EQ(cell(0, Col::ColDescription), QStringLiteral("Leap Day"));
    EXPECT_EQ(cell(rows() - 1, Col::ColDescription), QStringLiteral("Undated"));
    EXPECT_EQ(caption(), QStringLiteral(" Ärzte Day, 1994")); // the current holiday stays current
    EXPECT_EQ(cell(currentRow(), Col::ColDescription), QStringLiteral("Ärzte Day"));

    schedule->sortItem(FormHolidays::SortDescription)->trigger();
    EXPECT_TRUE(schedule->sortItem(FormHolidays::SortDescription)->isChecked());
    EXPECT_FALSE(schedule->sortItem(FormHolidays::SortDate)->isChecked());
    EXPECT_EQ(direction->text(), QStringLiteral("A&scending"));
    // Descending by description, letter case and accents aside.
    EXPECT_EQ(column(Col::ColDescription).first(), QStringLiteral("Year End 1994"));
    // The umlaut sorts as a plain A, which makes this the lowest name and the last one in
    // descending order. By character code it would come after Z and lead the list instead.
    EXPECT_EQ(column(Col::ColDescription).last(), QStringLiteral("Ärzte Day"));
    EXPECT_EQ(cell(currentRow(), Col::ColDescription), QStringLiteral("Ärzte Day"));

    direction->trigger();
    EXPECT_EQ(direction->text(), QStringLiteral("De&scending"));
    EXPECT_EQ(column(Col::ColDescription).first(), QStringLiteral("Ärzte Day"));

    // A new sort key leaves the direction alone. It was turned back to ascending just before, so
    // the undated holiday leads again.
    schedule->sortItem(FormHolidays::SortMonthDay)->trigger();
    EXPECT_EQ(column(Col::ColDescription).mid(0, 3),
              QStringList({QStringLiteral("Undated"), QStringLiteral("New Year's Day"), QStringLiteral("Hogmanay")}));
}

TEST_F(Schedule, SelectionsRequeryAndKeepTheCurrentHoliday)
{
    openSchedule();
    // The model keeps its promises to the grid through every change of rows.
    QAbstractItemModelTester tester(grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The year keeps 7 of the 12 rows, and the current holiday is among them, so the caption does
    // not change although the rows were read again.
    schedule->selectItem(FormHolidays::SelectYear)->trigger();
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(caption(), QStringLiteral(" Ärzte Day, 1994"));
    schedule->selectItem(FormHolidays::SelectMonth)->trigger();
    EXPECT_EQ(column(Col::ColDescription), QStringList({QStringLiteral("Ärzte Day"), QStringLiteral("Board Meeting")}));
    // The day-off filter works on top of the chosen period: of the two June holidays Board Meeting
    // is not a day off and drops out.
    schedule->MenuSelectDaysOffOnly();
    EXPECT_TRUE(schedule->daysOffOnlyItem()->isChecked());
    EXPECT_EQ(column(Col::ColDescription), QStringList({QStringLiteral("Ärzte Day")}));
    EXPECT_EQ(caption(), QStringLiteral(" Ärzte Day, 1994"));

    // The day-off filter is still on, so All Holidays brings back 7 rows here; the full count
    // returns only after the filter is switched off below.
    schedule->selectItem(FormHolidays::SelectAll)->trigger();
    EXPECT_EQ(rows(), 7); // every day off
    // The three period items exclude each other, so exactly one may be checked. The day-off item
    // is a separate switch and is not counted.
    int checked = 0;
    for (int i = 0; i < 3; ++i)
        checked += schedule->selectItem(i)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(schedule->selectItem(FormHolidays::SelectAll)->isChecked());
    schedule->MenuSelectDaysOffOnly();
    EXPECT_EQ(rows(), FixtureRows);
    EXPECT_EQ(cell(currentRow(), Col::ColDescription), QStringLiteral("Ärzte Day"));
}

TEST_F(Schedule, AnEmptySelectionSaysSoAndDisablesDelete)
{
    // The next holiday after August 1 is in December, so the schedule opens with a current row
    // while the month itself has none to select.
    openSchedule(QDate(1994, 8, 1));
    EXPECT_EQ(caption(), QStringLiteral(" Christmas Day, 1994"));

    schedule->selectItem(FormHolidays::SelectMonth)->trigger();
    EXPECT_EQ(schedule->selectItem(FormHolidays::SelectMonth)->text(), QStringLiteral("August, 1994's Holidays"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(caption(), QStringLiteral(" No Records Selected"));
    EXPECT_FALSE(schedule->command(FormHolidays::ButtonDelete)->isEnabled());

    // An empty watch has no answers ready but still records what opens, which is how the test
    // shows that no question appeared.
    ModalWatch watch({});
    // Called directly, because a click on the disabled button would not reach the code that has to
    // cope with having no current holiday.
    schedule->DeleteHoliday();
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.seen.empty());

    schedule->selectItem(FormHolidays::SelectYear)->trigger();
    EXPECT_EQ(rows(), 7);
    EXPECT_TRUE(schedule->command(FormHolidays::ButtonDelete)->isEnabled());
}

// The same click is made twice. Return on the preselected No must leave the row, the database and
// the change flag as they were; Yes must then delete the row and set the flag.
TEST_F(Schedule, DeleteAsksWithNoPreselectedAndRemovesTheRowOnYes)
{
    openSchedule();
    QString question;
    QString title;
    bool noFocused = false;
    {
        // This runs while the mouse click below is still waiting for the box to close. What it
        // sees is copied to locals, as the box is finished when the click returns.
        ModalWatch watch({[&](QWidget *window) {
            Form3DMsgBox *b = box(window);
            ASSERT_TRUE(b);
            question = Message3DState.MessageText;
            title = b->windowTitle();
            // The box's own focus: the desktop may activate it a moment later.
            QWidget *focused = b->focusWidget();
            // The caption is read as a property, so the focused widget need not be cast to its
            // button class.
            noFocused = focused && focused->property("text") == QStringLiteral("&No");
            QTest::keyClick(focused ? focused : b, Qt::Key_Return);
        }});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonDelete), Qt::LeftButton);
    }
    EXPECT_EQ(question, QStringLiteral("Delete Ärzte Day, 1994?"));
    EXPECT_EQ(title, QStringLiteral("Delete Record"));
    EXPECT_TRUE(noFocused);
    // Counter 5 is Ärzte Day, the current holiday. The database is asked directly, since the grid
    // alone would not show whether the row had been deleted underneath.
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays WHERE Counter = 5;")), QStringLiteral("1"));
    EXPECT_FALSE(Globals.HolidaysChanged);

    {
        ModalWatch watch({pressButton(QStringLiteral("&Yes"))});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonDelete), Qt::LeftButton);
    }
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays WHERE Counter = 5;")), QStringLiteral("0"));
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays;")), QStringLiteral("11"));
    EXPECT_TRUE(Globals.HolidaysChanged);
    EXPECT_EQ(rows(), FixtureRows - 1);
    EXPECT_FALSE(column(Col::ColDescription).contains(QStringLiteral("Ärzte Day")));
}

// June 1994 has two holidays. After the first is deleted the other becomes current by itself, so
// the second pass clicks Delete without choosing a row.
TEST_F(Schedule, DeletingTheLastHolidayShownSaysNoMoreRecordsAndDisablesDelete)
{
    openSchedule();
    schedule->selectItem(FormHolidays::SelectMonth)->trigger();
    ASSERT_EQ(rows(), 2);
    for (int i = 0; i < 2; ++i) {
        // Each pass has its own watch with a single answer, because each deletion asks once.
        ModalWatch watch({pressButton(QStringLiteral("&Yes"))});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonDelete), Qt::LeftButton);
    }
    EXPECT_EQ(rows(), 0);
    // A list emptied by deleting reads differently from a selection that found nothing, which says
    // " No Records Selected".
    EXPECT_EQ(caption(), QStringLiteral(" No More Records"));
    EXPECT_FALSE(schedule->command(FormHolidays::ButtonDelete)->isEnabled());
    // group_concat over no rows gives NULL, which comes back as an empty string: neither June row
    // is left.
    EXPECT_EQ(db(QStringLiteral("SELECT group_concat(Counter) FROM Holidays WHERE Date LIKE '1994-06-%';")), QString());
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays;")), QStringLiteral("10"));
}

TEST_F(Schedule, AddOpensAnEmptyDialogAndStoresTheHolidayAsTheCurrentRow)
{
    openSchedule();
    bool emptyAtOpen = false;
    {
        ModalWatch watch({[&](QWidget *window) {
            FormHolidayNew *dialog = newDialog(window);
            ASSERT_TRUE(dialog);
            // Option 0 of the day-off pair is Yes and option 1 of the recurring pair is No. The
            // row stored below confirms it with -1 and 0. OK stays disabled as long as nothing has
            // been typed.
            emptyAtOpen = dialog->textInput(0)->text().isEmpty() && dialog->textInput(1)->text().isEmpty()
                && !dialog->command(FormHolidayNew::ButtonOk)->isEnabled() && dialog->optionDayOff(0)->isChecked()
                && dialog->optionRecurring(1)->isChecked();
            // The shared action is called on the spot with this window, so the dialog is filled in
            // only after its opening state has been noted.
            enterHoliday(QStringLiteral("  Founders Day "), QStringLiteral("9/9/94"))(window);
        }});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonAdd), Qt::LeftButton);
    }
    EXPECT_TRUE(emptyAtOpen);
    // The fixture uses counters up to 12, so a higher one is a row the test added. "  Founders Day
    // " is stored without its outer spaces, 9/9/94 becomes 1994-09-09, and Yes and No are stored
    // as -1 and 0.
    EXPECT_EQ(db(QStringLiteral("SELECT Description, Date, DayOff, Recurring, MonthDay FROM Holidays "
                                "WHERE Counter > 12;")),
              QStringLiteral("Founders Day|1994-09-09|-1|0|1994-09-09"));
    EXPECT_TRUE(Globals.HolidaysChanged);
    EXPECT_EQ(rows(), FixtureRows + 1);
    EXPECT_EQ(caption(), QStringLiteral(" Founders Day, 1994"));
    EXPECT_EQ(cell(currentRow(), Col::ColDescription), QStringLiteral("Founders Day"));
    EXPECT_TRUE(schedule->isVisible());
}

TEST_F(Schedule, CancellingTheDialogStoresNothing)
{
    openSchedule();
    {
        ModalWatch watch({[](QWidget *window) {
            QTest::keyClicks(newDialog(window)->textInput(0), QStringLiteral("Never mind"));
            QTest::keyClick(newDialog(window)->textInput(0), Qt::Key_Escape);
        }});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonAdd), Qt::LeftButton);
    }
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays;")), QStringLiteral("12"));
    EXPECT_FALSE(Globals.HolidaysChanged);
}

// The sqlite3 shell holding the write lock until released.
class LockHolder
{
public:
    explicit LockHolder(const QString &path)
    {
        m_shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
        // The shell runs its statements in order, so once "holding" is printed the BEGIN before it
        // has been run. Without this handshake a test could try to store before the lock was
        // taken.
        m_shell.write("BEGIN EXCLUSIVE; SELECT 'holding';\n");
        // Output can arrive in pieces, so it is gathered until the whole word is there.
        QByteArray said;
        holding = TestSupport::waitFor([&] {
            said += m_shell.readAllStandardOutput();
            return said.contains("holding");
        });
    }
    ~LockHolder() { release(); }
    // Can be called twice: tests release the lock themselves and the destructor does it again. The
    // second call finds the shell no longer running and returns, as does a call when the shell
    // never started.
    void release()
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        m_shell.write("ROLLBACK;\n");
        // End of input makes the shell exit. Waiting for that means the lock is normally gone when
        // release() returns, so a retry right after it can store.
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(5000);
    }
    // Public because a constructor cannot use ASSERT; each test checks this flag before relying on
    // the lock.
    bool holding = false;

private:
    QProcess m_shell;
};

// One message as it reached the user. Tests keep these in a list to count how often they were
// asked and to check the text, the icon and the buttons.
struct Question
{
    QString text;
    int style = 0;
};

// Another program holds the lock past the timeout: the typed holiday is kept,
// Retry / Cancel is asked, and Retry stores it once the lock is gone.
TEST_F(Schedule, AnAddThatCannotBeStoredAsksRetryAndStoresItOnRetry)
{
    openSchedule();
    // Taken only after the schedule has opened and read its rows, so the lock gets in the way of
    // the store and not of the opening.
    LockHolder lock(dbPath);
    ASSERT_TRUE(lock.holding);
    std::vector<Question> asked;
    TestSupport::MessageAnswer answer([&](const QString &text, int style, const QString &) {
        asked.push_back({text, style});
        // The lock goes before Retry is returned, so the second attempt succeeds. If it were still
        // held, the same question would come again and the count below would not be 1.
        lock.release();
        return MessageStyle::IDRETRY;
    });
    {
        ModalWatch watch({enterHoliday(QStringLiteral("Founders Day"), QStringLiteral("9/9/94"))});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonAdd), Qt::LeftButton);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("locked"))) << asked[0].text.toStdString();
    EXPECT_EQ(asked[0].style, MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_RETRYCANCEL);
    EXPECT_EQ(db(QStringLiteral("SELECT Description, Date FROM Holidays WHERE Counter > 12;")),
              QStringLiteral("Founders Day|1994-09-09"));
    EXPECT_EQ(rows(), FixtureRows + 1);
    EXPECT_EQ(cell(currentRow(), Col::ColDescription), QStringLiteral("Founders Day"));
}

// The file removed under the open schedule: the add says so and keeps the
// entry; Retry stores it in the file now made under the name.
TEST_F(Schedule, AnAddIntoARemovedFileSaysSoAndRetryStoresIt)
{
    openSchedule();
    // The empty suffix is the database file itself. Its -wal and -shm companions go too, since
    // SQLite could otherwise find the old log beside the new file.
    for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(dbPath + side);
    std::vector<Question> asked;
    TestSupport::MessageAnswer answer([&](const QString &text, int style, const QString &) {
        asked.push_back({text, style});
        return MessageStyle::IDRETRY;
    });
    {
        ModalWatch watch({enterHoliday(QStringLiteral("Founders Day"), QStringLiteral("9/9/94"))});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonAdd), Qt::LeftButton);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("removed"))) << asked[0].text.toStdString();
    // No counter filter is needed: the file is new, so the retried holiday is the only one in it,
    // and the grid drops from twelve rows to that one.
    EXPECT_EQ(db(QStringLiteral("SELECT Description, Date FROM Holidays;")), QStringLiteral("Founders Day|1994-09-09"));
    EXPECT_EQ(rows(), 1);
}

// A cell edit that cannot be stored: the question comes while the new text is
// still in the grid; Cancel puts the old value back, visibly, and stores nothing.
TEST_F(Schedule, AFailedCellEditAsksAndCancelPutsTheOldValueBack)
{
    openSchedule();
    const int independence = rowOf(QStringLiteral("Independence Day"));
    ASSERT_GE(independence, 0);
    LockHolder lock(dbPath);
    ASSERT_TRUE(lock.holding);
    std::vector<Question> asked;
    QString shownWhileAsked;
    TestSupport::MessageAnswer answer([&](const QString &text, int style, const QString &) {
        asked.push_back({text, style});
        // Read while the question is open, to show that the typed text is still in the cell and
        // has not been put back before the user decides.
        shownWhileAsked = cell(independence, Col::ColDescription);
        return MessageStyle::IDCANCEL;
    });
    editCell(independence, Col::ColDescription, QStringLiteral("Fourth of July"));
    // The lock is kept until the edit is over, so the store cannot have succeeded late and the old
    // value comes from Cancel alone.
    lock.release();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].style, MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_RETRYCANCEL);
    EXPECT_EQ(shownWhileAsked, QStringLiteral("Fourth of July"));
    EXPECT_EQ(cell(rowOf(QStringLiteral("Independence Day")), Col::ColDescription), QStringLiteral("Independence Day"));
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays WHERE Description = 'Fourth of July';")),
              QStringLiteral("0"));
    // Leaving the row stores nothing and asks nothing more.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(asked.size(), 1u);
}

// A delete that cannot be stored asks the same; Retry deletes once the lock is gone.
TEST_F(Schedule, AFailedDeleteAsksRetryAndDeletesOnRetry)
{
    openSchedule();
    // Kept now, because another holiday is current once the row is gone.
    const QString deleted = cell(currentRow(), Col::ColDescription);
    LockHolder lock(dbPath);
    ASSERT_TRUE(lock.holding);
    QStringList titles;
    TestSupport::MessageAnswer answer([&](const QString &, int, const QString &title) {
        titles << title;
        // The delete confirmation and the storage failure both arrive at this function, so the
        // title tells them apart. With it installed the confirmation needs no ModalWatch.
        if (title == QStringLiteral("Delete Record"))
            return MessageStyle::IDYES;
        lock.release();
        return MessageStyle::IDRETRY;
    });
    QTest::mouseClick(schedule->command(FormHolidays::ButtonDelete), Qt::LeftButton);
    // The order and the count both matter: one confirmation, then one failure. A retry does not
    // ask again whether to delete.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Delete Record"), HolidayDatabaseTitle()}));
    EXPECT_EQ(rows(), FixtureRows - 1);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays WHERE Description = '%1';").arg(deleted)),
              QStringLiteral("0"));
}

// Pressing Down on the last row is what starts the append question. No has to leave the rows, the
// current row and the caption alone; the second half answers Yes and goes on to the dialog.
TEST_F(Schedule, MovingDownPastTheLastRowAsksToAppendAndNoLeavesTheGridAlone)
{
    openSchedule();
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(currentRow(), rows() - 1);

    QString question;
    QString title;
    bool yesFocused = false;
    {
        ModalWatch watch({[&](QWidget *window) {
            question = Message3DState.MessageText;
            title = window->windowTitle();
            // The box's own focus: the desktop may activate it a moment later.
            yesFocused = window->focusWidget() && window->focusWidget()->property("text") == QStringLiteral("&Yes");
            pressButton(QStringLiteral("&No"))(window);
        }});
        QTest::keyClick(grid(), Qt::Key_Down);
        // Gives a dialog that might be opened later a chance to appear, so that the count of one
        // window means something.
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.seen.size(), 1u); // no dialog after No
    }
    EXPECT_EQ(question, QStringLiteral("Do you want to add a new Holiday?"));
    EXPECT_EQ(title, QStringLiteral("Append a Record"));
    EXPECT_TRUE(yesFocused);
    EXPECT_EQ(rows(), FixtureRows);
    EXPECT_EQ(currentRow(), FixtureRows - 1);
    EXPECT_EQ(caption(), QStringLiteral(" Leap Day, 1996"));

    // Yes leads to the dialog.
    ModalWatch watch({pressButton(QStringLiteral("&Yes")), enterHoliday(QStringLiteral("Appended"), QString())});
    QTest::keyClick(grid(), Qt::Key_Down);
    // The watch records windows in the order they opened: the question first, then the dialog.
    EXPECT_EQ(watch.seen, std::vector<QString>({QStringLiteral("Form3DMsgBox"), QStringLiteral("FormHolidayNew")}));
    // The date was left empty and is stored as NULL, so "IS NULL" gives 1. The caption below has
    // no year for the same reason.
    EXPECT_EQ(db(QStringLiteral("SELECT Description, Date IS NULL FROM Holidays WHERE Counter > 12;")),
              QStringLiteral("Appended|1"));
    EXPECT_EQ(caption(), QStringLiteral(" Appended"));
}

TEST_F(Schedule, ABadDateEditBeepsAndKeepsTheOldValue)
{
    openSchedule();
    const int row = rowOf(QStringLiteral("Ärzte Day"));
    // The count runs on through the whole program, so the test compares with its value before the
    // edit.
    const int beeps = BeepCount();
    // There is no 45th day, so the typed text is not a date. The store is refused as a whole:
    // neither Date nor the MonthDay derived from it may change.
    editCell(row, Col::ColDate, QStringLiteral("12/45/94"));

    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(cell(row, Col::ColDate), QStringLiteral("6/15/1994"));
    EXPECT_EQ(db(QStringLiteral("SELECT Date, MonthDay FROM Holidays WHERE Counter = 5;")),
              QStringLiteral("1994-06-15|1994-06-15"));
    EXPECT_FALSE(Globals.HolidaysChanged);
}

// Four columns of one recurring holiday are edited in turn. Every edit must reach the database,
// but only the date and recurring edits may set HolidaysChanged, so the flag is checked after each
// one.
TEST_F(Schedule, CellEditsAreStoredAndOnlyDateAndRecurringEditsMarkAChange)
{
    openSchedule();
    const int independence = rowOf(QStringLiteral("Independence Day"));

    editCell(independence, Col::ColDescription, QStringLiteral("Fourth of July"));
    EXPECT_EQ(db(QStringLiteral("SELECT Description FROM Holidays WHERE Counter = 4;")),
              QStringLiteral("Fourth of July"));
    EXPECT_EQ(caption(), QStringLiteral(" Fourth of July, 1990"));
    EXPECT_FALSE(Globals.HolidaysChanged);

    editCell(independence, Col::ColDate, QStringLiteral("7/5/1995"));
    // Date takes the typed year, while MonthDay keeps only the month and day and carries 1994:
    // 7/5/1995 gives 1995-07-05 and 1994-07-05.
    EXPECT_EQ(db(QStringLiteral("SELECT Date, MonthDay FROM Holidays WHERE Counter = 4;")),
              QStringLiteral("1995-07-05|1994-07-05"));
    // The row number is still right although the new date belongs further down: an edit does not
    // sort the list again. The Day and MM-DD cells follow the date at once.
    EXPECT_EQ(cell(independence, Col::ColDay), QStringLiteral("Wednesday"));
    EXPECT_EQ(cell(independence, Col::ColMonthDay), QStringLiteral("7/5/1994"));
    EXPECT_TRUE(Globals.HolidaysChanged);

    // Cleared so that the edits below are judged on their own; the date edit has already set it.
    Globals.HolidaysChanged = false;
    grid()->setCurrentIndex(grid()->model()->index(independence, Col::ColDayOff));
    QTest::keyClick(grid(), Qt::Key_F2);
    auto *choice = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Yes"));
    // Down moves the choice from Yes to No, which is stored as 0.
    QTest::keyClick(choice, Qt::Key_Down);
    QTest::keyClick(choice, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid stores what an editor holds once the key is handled
    EXPECT_EQ(db(QStringLiteral("SELECT DayOff FROM Holidays WHERE Counter = 4;")), QStringLiteral("0"));
    EXPECT_FALSE(Globals.HolidaysChanged);

    grid()->setCurrentIndex(grid()->model()->index(independence, Col::ColRecurring));
    QTest::keyClick(grid(), Qt::Key_F2);
    choice = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(choice);
    QTest::keyClick(choice, Qt::Key_Down);
    QTest::keyClick(choice, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid stores what an editor holds once the key is handled
    EXPECT_EQ(db(QStringLiteral("SELECT Recurring FROM Holidays WHERE Counter = 4;")), QStringLiteral("0"));
    EXPECT_EQ(cell(independence, Col::ColRecurring), QStringLiteral("No"));
    EXPECT_TRUE(Globals.HolidaysChanged);
}

// Another program deletes the holiday while the schedule shows it: editing its
// row says so (the database is fine) and reads the list again.
TEST_F(Schedule, EditingAHolidayAnotherProgramDeletedSaysItIsGoneAndRequeries)
{
    openSchedule();
    const int row = rowOf(QStringLiteral("Independence Day"));
    // The row is deleted behind the schedule's back, so the grid still shows it when the edit
    // starts. A DELETE returns no rows, hence the empty result.
    ASSERT_EQ(db(QStringLiteral("DELETE FROM Holidays WHERE Counter = 4;")), QString());
    QStringList told;
    QStringList titles;
    QList<int> styles;
    MessageAsk::SetFunction([&](const QString &text, int style, const QString &title) {
        told << text;
        styles << style;
        titles << title;
        return int(MessageStyle::IDOK);
    });
    editCell(row, Col::ColDescription, QStringLiteral("Fourth of July"));
    // Removed at once, because the function refers to this test's local lists and would outlive
    // them.
    MessageAsk::SetFunction({});

    EXPECT_EQ(told,
              QStringList({QStringLiteral("The holiday Independence Day, 1990 is no longer in the table: "
                                          "another program has deleted it. The list is read again.")}));
    EXPECT_EQ(styles, QList<int>({MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_OK}));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Edit Record")}));
    EXPECT_EQ(rows(), FixtureRows - 1);
    EXPECT_EQ(rowOf(QStringLiteral("Independence Day")), -1);
    // The typed text must not survive either: an edit of a deleted holiday neither puts the row
    // back nor leaves a ghost in the grid.
    EXPECT_EQ(rowOf(QStringLiteral("Fourth of July")), -1);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays WHERE Description = 'Fourth of July';")),
              QStringLiteral("0"));
}

TEST_F(Schedule, CloseShowsTheCalendarAgainWithFreshMarks)
{
    openSchedule(QDate(1994, 6, 1));
    {
        ModalWatch watch({enterHoliday(QStringLiteral("Midsummer"), QStringLiteral("6/24/1994"))});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonAdd), Qt::LeftButton);
    }
    // Measured before Close, as the window may be deleted afterwards. It is compared with the
    // place and size kept in Globals.
    const QRect frame = FormGeometry::frame(schedule);
    QTest::mouseClick(schedule->command(FormHolidays::ButtonClose), Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_TRUE(schedule.isNull() || !schedule->isVisible());
    ASSERT_TRUE(calendar->isVisible());
    // The marks may be painted a little after the calendar is shown, so the test waits for the new
    // holiday on the 24th. The one on the 15th shows that the existing marks are there as well.
    ASSERT_TRUE(TestSupport::waitFor(
        [this] { return HasHolidayColours(calendar->dayBox(MonthGrid::CellOfDay(24, calendar->firstBox()))); }));
    EXPECT_TRUE(HasHolidayColours(calendar->dayBox(MonthGrid::CellOfDay(15, calendar->firstBox()))));
    EXPECT_EQ(Globals.HolidaysWindow.Left, frame.left());
    EXPECT_EQ(Globals.HolidaysWindow.Top, frame.top());
    EXPECT_EQ(Globals.HolidaysWindow.Width, frame.width());
    EXPECT_EQ(Globals.HolidaysWindow.Height, frame.height());
}

TEST_F(Schedule, FileCloseAndTheWindowsOwnCloseShowTheCalendarToo)
{
    openSchedule();
    schedule->findChild<QAction *>(QStringLiteral("MenuClose"))->trigger();
    EXPECT_TRUE(calendar->isVisible());

    QTest::keyClick(calendar.get(), Qt::Key_H);
    // The earlier window has been closed, so the pointer is fetched again for the new opening.
    schedule = findSchedule();
    ASSERT_TRUE(schedule);
    EXPECT_FALSE(calendar->isVisible());
    schedule->close();
    EXPECT_TRUE(calendar->isVisible());
}

// ---- window place and size ---------------------------------------------------

namespace {

// In twips, the unit of the saved window places and of the schedule's size rules.
QSize screen()
{
    return QSize(Twips::screenWidth(), Twips::screenHeight());
}

constexpr int Pixel = 15; // twips of one pixel: positions agree to it

} // namespace

TEST_F(Schedule, ASavedLeftOfMinusFifteenOpensAtTheFactoryPlaceAndSize)
{
    openCalendar();
    // The values are maximized, left, top, width and height. A left of -15 discards the whole set,
    // not just itself: the top of 300 and the size of 9000 by 7000 are ignored too, in favour of
    // 8200 by 6800, centred.
    Globals.HolidaysWindow = {false, -15, 300, 9000, 7000, 0, 0};
    QTest::keyClick(calendar.get(), Qt::Key_H);
    schedule = findSchedule();
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));

    const QRect frame = FormGeometry::frame(schedule);
    const QPoint centred = CenteredPosition(screen(), QSize(8200, 6800), 0, 0);
    EXPECT_NEAR(frame.width(), 8200, Pixel);
    EXPECT_NEAR(frame.height(), 6800, Pixel);
    EXPECT_NEAR(frame.left(), centred.x(), Pixel);
    EXPECT_NEAR(frame.top(), centred.y(), Pixel);
    EXPECT_EQ(QPoint(Globals.HolidaysWindow.DefaultLeft, Globals.HolidaysWindow.DefaultTop),
              ScheduleRules::FactoryPlace(screen()));
}

TEST_F(Schedule, ASavedPlaceOnTheScreenIsKept)
{
    openCalendar();
    // Everything lies on the screen, so the schedule must open with these four numbers, give or
    // take a pixel.
    Globals.HolidaysWindow = {false, 300, 450, 9000, 7005, 0, 0};
    QTest::keyClick(calendar.get(), Qt::Key_H);
    schedule = findSchedule();
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
    const QRect frame = FormGeometry::frame(schedule);
    EXPECT_NEAR(frame.left(), 300, Pixel);
    EXPECT_NEAR(frame.top(), 450, Pixel);
    EXPECT_NEAR(frame.width(), 9000, Pixel);
    EXPECT_NEAR(frame.height(), 7005, Pixel);
}

TEST_F(Schedule, ResizingNarrowerThanHalfTheScreenSnapsTheWidthBackAndKeepsTheHeight)
{
    openSchedule();
    const QSize least = ScheduleRules::MinimumSize(screen());
    const int height = screen().height() - 600;
    // The user drags the outer frame; Qt sizes the inside.
    const QSize decoration = schedule->frameGeometry().size() - schedule->size();
    const auto resizeFrame = [&](int w, int h) {
        schedule->resize(Twips::toPixelsX(w) - decoration.width(), Twips::toPixelsY(h) - decoration.height());
        QCoreApplication::processEvents();
    };
    // Only the width is too small. It has to grow to the least width while the height stays as
    // dragged, and the corrected frame is what Globals must remember.
    resizeFrame(3000, height);

    const QRect frame = FormGeometry::frame(schedule);
    EXPECT_NEAR(frame.width(), least.width(), Pixel);
    EXPECT_NEAR(frame.height(), height, Pixel);
    EXPECT_EQ(Globals.HolidaysWindow.Width, frame.width());
    EXPECT_EQ(Globals.HolidaysWindow.Height, frame.height());

    // The other way round: the width is kept and the height of 1000 grows to the least one. This
    // needs a screen whose least width is no more than 9000 twips, which is 600 pixels.
    resizeFrame(9000, 1000);
    EXPECT_NEAR(FormGeometry::frame(schedule).width(), 9000, Pixel);
    EXPECT_NEAR(FormGeometry::frame(schedule).height(), least.height(), Pixel);
}

TEST_F(Schedule, TheButtonsReadAddDeleteCloseHelpCentredWithTheirGaps)
{
    openSchedule();
    // Reads the left edges afresh on each call, in the order Add, Delete, Close, Help, so that the
    // same sums can be done before and after maximizing.
    const auto lefts = [this] {
        std::array<int, 4> x{};
        for (int i = 0; i < 4; ++i)
            x[size_t(i)] = FormGeometry::control(schedule->command(i)).left();
        return x;
    };
    auto x = lefts();
    // A button is 1100 twips wide, so the gap is the next left edge less this one plus 1100. It is
    // 200 in a normal window and 500 in a maximized one.
    EXPECT_NEAR(x[1] - (x[0] + 1100), 200, Pixel);
    EXPECT_NEAR(x[2] - (x[1] + 1100), 200, Pixel);
    EXPECT_NEAR(x[3] - (x[2] + 1100), 200, Pixel);
    const int middle = FormGeometry::innerWidth(schedule) / 2;
    // The middle of the gap between the second and third buttons is the middle of the whole row,
    // as the four are equally wide and equally spaced.
    EXPECT_NEAR((x[1] + 1100 + x[2]) / 2, middle, Pixel);
    EXPECT_EQ(schedule->command(0)->text(), QStringLiteral("&Add"));
    EXPECT_EQ(schedule->command(3)->text(), QStringLiteral("&Help"));

    schedule->showMaximized();
    // The desktop may maximize the window some time after the request, and the buttons move only
    // then, so the test waits before it measures again.
    ASSERT_TRUE(TestSupport::waitFor([this] { return schedule->isMaximized(); }));
    QCoreApplication::processEvents();
    x = lefts();
    EXPECT_NEAR(x[1] - (x[0] + 1100), 500, Pixel);
    EXPECT_NEAR(x[2] - (x[1] + 1100), 500, Pixel);
    EXPECT_NEAR(x[3] - (x[2] + 1100), 500, Pixel);
    EXPECT_TRUE(Globals.HolidaysWindow.Maximized);
}

TEST_F(Schedule, CenterAndFactorySettings)
{
    openCalendar();
    // Saved at the top left corner, which gives Center a real distance to move. Center must keep
    // the size of 9000 by 7005; only Factory Settings changes it to 8200 by 6800.
    Globals.HolidaysWindow = {false, 0, 0, 9000, 7005, 0, 0};
    QTest::keyClick(calendar.get(), Qt::Key_H);
    schedule = findSchedule();
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));

    schedule->findChild<QAction *>(QStringLiteral("MenuWindowCenter"))->trigger();
    QCoreApplication::processEvents();
    QRect frame = FormGeometry::frame(schedule);
    QPoint centred = CenteredPosition(screen(), QSize(9000, 7005), 0, 0);
    EXPECT_NEAR(frame.left(), centred.x(), Pixel);
    EXPECT_NEAR(frame.top(), centred.y(), Pixel);
    EXPECT_NEAR(frame.width(), 9000, Pixel);

    schedule->findChild<QAction *>(QStringLiteral("MenuWindowFactorySize"))->trigger();
    QCoreApplication::processEvents();
    frame = FormGeometry::frame(schedule);
    centred = CenteredPosition(screen(), QSize(8200, 6800), 0, 0);
    EXPECT_NEAR(frame.width(), 8200, Pixel);
    EXPECT_NEAR(frame.height(), 6800, Pixel);
    EXPECT_NEAR(frame.left(), centred.x(), Pixel);
    EXPECT_NEAR(frame.top(), centred.y(), Pixel);
}

// ---- add mode ----------------------------------------------------------------

namespace {

// Counts the times a window of the given name is shown.
class ShowCounter : public QObject
{
public:
    // Filters the events of the whole application, since the window to be counted may not exist
    // yet. Counting also catches a window that is shown and hidden again within one step, which a
    // later isVisible() would miss.
    explicit ShowCounter(QString name)
        : m_name(std::move(name))
    {
        qApp->installEventFilter(this);
    }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == m_name)
            ++shows;
        // The event is only watched; returning true would keep it from the window.
        return false;
    }

private:
    QString m_name;
};

} // namespace

// Enter on a day without a holiday goes straight to the new-holiday dialog. The schedule may do
// the storing, but it must never be shown, and the calendar is hidden until the dialog is done.
TEST_F(Schedule, EnterOnAPlainDayShowsOnlyTheDialogOnThatDayAndStoresTheHoliday)
{
    openCalendar(QDate(1994, 6, 2));
    ShowCounter scheduleShows(QStringLiteral("FormHolidays"));
    QString dateAtOpen;
    bool calendarHidden = false;
    {
        ModalWatch watch({[&](QWidget *window) {
            FormHolidayNew *dialog = newDialog(window);
            ASSERT_TRUE(dialog);
            dateAtOpen = dialog->textInput(1)->text();
            calendarHidden = !calendar->isVisible();
            // Only the description is typed, as the date comes filled in from the calendar's day.
            // The enterHoliday() action would type over it and hide a wrong one.
            QTest::keyClicks(dialog->textInput(0), QStringLiteral("Company Picnic"));
            QTest::mouseClick(dialog->command(FormHolidayNew::ButtonOk), Qt::LeftButton);
        }});
        QTest::keyClick(calendar.get(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.seen, std::vector<QString>({QStringLiteral("FormHolidayNew")}));
    }
    EXPECT_EQ(dateAtOpen, QStringLiteral("6/2/1994"));
    EXPECT_TRUE(calendarHidden);
    EXPECT_EQ(scheduleShows.shows, 0);
    EXPECT_EQ(findSchedule(), nullptr);
    EXPECT_EQ(db(QStringLiteral("SELECT Description, Date, MonthDay FROM Holidays WHERE Counter > 12;")),
              QStringLiteral("Company Picnic|1994-06-02|1994-06-02"));
    EXPECT_TRUE(Globals.HolidaysChanged);
    ASSERT_TRUE(calendar->isVisible());
    // The day is highlighted; the next day shows the new mark beside it.
    QTest::keyClick(calendar.get(), Qt::Key_Right);
    EXPECT_TRUE(HasHolidayColours(calendar->dayBox(MonthGrid::CellOfDay(2, calendar->firstBox()))));
}

TEST_F(Schedule, CancelInAddModeStoresNothingAndBringsTheCalendarBack)
{
    openCalendar(QDate(1994, 6, 2));
    ShowCounter scheduleShows(QStringLiteral("FormHolidays"));
    {
        // The key goes to the dialog itself and not to one of its fields, so Escape has to work
        // wherever the focus is.
        ModalWatch watch({[](QWidget *window) { QTest::keyClick(window, Qt::Key_Escape); }});
        QTest::keyClick(calendar.get(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(scheduleShows.shows, 0);
    EXPECT_EQ(db(QStringLiteral("SELECT count(*) FROM Holidays;")), QStringLiteral("12"));
    EXPECT_FALSE(Globals.HolidaysChanged);
    EXPECT_TRUE(calendar->isVisible());
}

TEST_F(Schedule, AddModeOnADatabaseThatCannotBeUsedAsksForNoHoliday)
{
    openCalendar(QDate(1994, 6, 2));
    // Ordinary text, 26 bytes repeated 100 times. It lacks the header an SQLite file begins with,
    // so opening it as a database fails.
    const QByteArray junk = QByteArray("Standard Jet DB holidays\r\n").repeated(100);
    TestSupport::store(dbPath, junk);
    QStringList told;
    MessageAsk::SetFunction([&told](const QString &text, int, const QString &) {
        told << text;
        return 1;
    });
    ModalWatch watch({});
    // The calendar still has the fixture's month; the schedule opens the file afresh.
    QTest::keyClick(calendar.get(), Qt::Key_Return);
    QCoreApplication::processEvents();
    MessageAsk::SetFunction({});

    EXPECT_TRUE(watch.seen.empty()); // no dialog
    ASSERT_FALSE(told.isEmpty());
    // The message must name the file, so the user can tell which one cannot be used.
    EXPECT_TRUE(told.last().contains(dbPath)) << told.last().toStdString();
    EXPECT_EQ(findSchedule(), nullptr);
    EXPECT_TRUE(calendar->isVisible());
    // The file must be left byte for byte as it was: failing to open it is no reason to replace it
    // with an empty database.
    EXPECT_EQ(TestSupport::contentOf(dbPath), junk);
}

TEST_F(Schedule, HelpOpensTheSchedulesPageAndTheDialogsOwn)
{
    openSchedule();
    // The help file is looked up beside the programs, in the directory the test run names in its
    // environment.
    Globals.HelpFile = QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("OrvClndr.Hlp"));
    QTest::mouseClick(schedule->command(FormHolidays::ButtonHelp), Qt::LeftButton);
    ASSERT_TRUE(ActiveHelpViewer());
    EXPECT_EQ(ActiveHelpViewer()->currentTopic(), QStringLiteral("1021"));
    EXPECT_TRUE(schedule->isVisible());

    QString dialogTopic;
    {
        ModalWatch watch({[&](QWidget *window) {
            QTest::keyClick(newDialog(window)->textInput(0), Qt::Key_F1);
            dialogTopic = ActiveHelpViewer() ? ActiveHelpViewer()->currentTopic() : QString();
            // The dialog has to be closed here, or the click on Add below would never return.
            QTest::keyClick(newDialog(window)->textInput(0), Qt::Key_Escape);
        }});
        QTest::mouseClick(schedule->command(FormHolidays::ButtonAdd), Qt::LeftButton);
    }
    EXPECT_EQ(dialogTopic, QStringLiteral("1029"));
    // The viewer is a window of its own and would stay open into the next test.
    CloseHelp();
}

TEST(ScheduleSettings, TheCalendarKeepsTheSchedulesPlaceAndSizeAtThirtyTwoBits)
{
    TestSupport::resetProgram();
    // None of these fits a signed 16-bit number, whose range is -32768 to 32767. Cut to 16 bits,
    // 40000 would come back as -25536.
    TestSupport::store(SettingsFilePath(),
                       QByteArray("[Calendar]\nHolidays Left=40000\nHolidays Top=-33000\n"
                                  "Holidays Width=70000\nHolidays Height=35000\n"));
    ReadCalendarSettings(QPoint(3150, 1590));
    EXPECT_EQ(Globals.HolidaysWindow.Left, 40000);
    EXPECT_EQ(Globals.HolidaysWindow.Top, -33000);
    EXPECT_EQ(Globals.HolidaysWindow.Width, 70000);
    EXPECT_EQ(Globals.HolidaysWindow.Height, 35000);

    // Saving is checked on its own with a still larger value, which must appear in the file digit
    // for digit.
    Globals.HolidaysWindow.Left = 2000000;
    SaveCalendarSettings(QPoint(3150, 1590));
    EXPECT_TRUE(TestSupport::contentOf(SettingsFilePath()).contains("Holidays Left=2000000\n"));
}

// On a database server the open schedule shows other users' adds, deletes and
// edits as they are made, the current holiday kept.
TEST_F(Schedule, OnAServerOthersChangesShowWhileItIsOpenAndTheCurrentHolidayStays)
{
    HolidayDb::TestDatabase server(HolidayDb::Engine::Postgres);
    server.createFixture();
    openScheduleOn(server);
    if (HasFatalFailure())
        return;
    const QString current = cell(currentRow(), 0);
    const int row = currentRow();

    // Early enough to sort before the other dated holidays, so the row goes in above the current
    // one. The current holiday then has to move from row to row + 1 instead of the highlight
    // staying on the old number.
    ASSERT_EQ(server.sql(QStringLiteral("INSERT INTO Holidays (Description, Date) VALUES ('Earliest', '1900-01-02')")),
              QString());
    // Nothing in the window is touched: the change has to arrive by itself, within five seconds.
    ASSERT_TRUE(TestSupport::waitFor([&] { return rows() == FixtureRows + 1; }, 5000));
    EXPECT_EQ(cell(currentRow(), 0), current);
    EXPECT_EQ(currentRow(), row + 1);
    EXPECT_TRUE(column(0).contains(QStringLiteral("Earliest")));

    ASSERT_EQ(server.sql(QStringLiteral("UPDATE Holidays SET Description = 'Renamed' WHERE Description = 'Earliest'")),
              QString());
    EXPECT_TRUE(TestSupport::waitFor([&] { return column(0).contains(QStringLiteral("Renamed")); }, 5000));
    ASSERT_EQ(server.sql(QStringLiteral("DELETE FROM Holidays WHERE Description = 'Renamed'")), QString());
    ASSERT_TRUE(TestSupport::waitFor([&] { return rows() == FixtureRows; }, 5000));
    EXPECT_EQ(cell(currentRow(), 0), current);
}

// Another user stores the description that the user is typing over: the save
// asks; No keeps theirs and shows it, Yes writes the user's over it.
TEST_F(Schedule, OnAServerAFieldAnotherUserChangedMeanwhileIsWrittenOverOnlyWhenTheUserSaysSo)
{
    HolidayDb::TestDatabase server(HolidayDb::Engine::Postgres);
    server.createFixture();
    openScheduleOn(server);
    if (HasFatalFailure())
        return;
    // One conflict: what the grid shows, what the other user stores meanwhile, the answer given
    // and the text that must be in the table afterwards.
    struct Round
    {
        const char *name;
        const char *before; // as the grid shows it
        const char *theirs;
        int answer;
        const char *stored;
    };
    // The rounds build on each other: "Theirs", kept by the first, is the text the second starts
    // from, so their order matters.
    const Round rounds[] = {
        {"KeepTheirs", "Independence Day", "Theirs", MessageStyle::IDNO, "Theirs"},
        {"WriteOver", "Theirs", "Theirs Again", MessageStyle::IDYES, "Mine"},
    };
    for (const Round &r : rounds) {
        const int row = rowOf(QString::fromLatin1(r.before));
        ASSERT_GE(row, 0) << r.name;
        // Stored by the other user while this one is typing: no event is handled in between.
        ASSERT_EQ(server.sql(QStringLiteral("UPDATE Holidays SET Description = '%1' WHERE Description = '%2'")
                                 .arg(QLatin1String(r.theirs), QLatin1String(r.before))),
                  QString());
        QStringList asked;
        TestSupport::MessageAnswer answer([&](const QString &text, int, const QString &) {
            asked << text;
            return r.answer;
        });
        // The grid still shows the old text when the editor opens, so the save meets a value in
        // the table that the user has never seen.
        editCell(row, Col::ColDescription, QStringLiteral("Mine"));
        ASSERT_EQ(asked.size(), 1) << r.name;
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Another user has changed the holiday"))) << r.name;
        EXPECT_EQ(server.sql(QStringLiteral("SELECT count(*) FROM Holidays WHERE Description = '%1'")
                                 .arg(QLatin1String(r.stored))),
                  QStringLiteral("1"))
            << r.name;
        // The grid may catch up a little later. The next round looks its row up by this text, so
        // it has to be shown before the loop goes on.
        EXPECT_TRUE(TestSupport::waitFor([&] { return rowOf(QString::fromLatin1(r.stored)) >= 0; }, 5000)) << r.name;
    }
}

// A server that accepts the connection and never answers: H shows the schedule
// at once, without rows, and it answers (Close brings the calendar back) while
// its login waits on a thread; opened again and left open, it says why once the
// login gives up.
TEST_F(Schedule, OnASilentServerTheScheduleShowsAndAnswersAtOnce)
{
    const SilentServer silent;
    ASSERT_TRUE(silent.listening());
    QStringList told;
    TestSupport::MessageAnswer answer([&told](const QString &text, int, const QString &) {
        told << text;
        return MessageStyle::IDOK;
    });
    TestSupport::resetProgram(QDate(1994, 6, 1));
    // The login gives up after two seconds. This is the time the checks below are measured
    // against.
    Globals.DatabaseServer = QStringLiteral("host=%1 dbname=office connect_timeout=2").arg(silent.host());
    UseDatabaseServer(Globals.DatabaseServer);
    calendar = std::make_unique<FormCalendar>();
    calendar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar.get()));
    // The first pass closes the schedule while its login is still waiting. The second leaves it
    // open, so that the failure has a window to be reported in.
    for (const bool close : {true, false}) {
        QElapsedTimer opening;
        opening.start();
        QTest::keyClick(calendar.get(), Qt::Key_H);
        // A login made in the window itself would hold up this key for the full two seconds, so
        // less than one shows that it runs elsewhere.
        EXPECT_LT(opening.elapsed(), 1000) << "the login's 2 seconds are not waited for in the window";
        schedule = findSchedule();
        ASSERT_TRUE(schedule);
        EXPECT_TRUE(schedule->isVisible());
        EXPECT_EQ(rows(), 0);
        if (close) {
            QTest::mouseClick(schedule->command(FormHolidays::ButtonClose), Qt::LeftButton);
            // One second is again less than the login's two, so closing must not wait for it
            // either.
            EXPECT_TRUE(TestSupport::waitFor([&] { return calendar->isVisible() && !findSchedule(); }, 1000));
        }
    }
    // Drops whatever was said during the two openings, so the message waited for next comes while
    // the second schedule is left open.
    told.clear();
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return told.filter(QStringLiteral("cannot be reached")).size() > 0; }, 10000))
        << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(), 0);
    QTest::mouseClick(schedule->command(FormHolidays::ButtonClose), Qt::LeftButton);
    // No login of the first opening is left running at the end.
    EXPECT_TRUE(TestSupport::waitFor([] { return !PostgresEngine::probesUnderWay(); }, 10000));
}
