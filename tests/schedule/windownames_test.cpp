// Every field and button of the program's windows has the name a screen reader
// speaks: its label's text, or what a picture button does.
#include "schedulefixture.h"

#include "dialogs/form3dmsgbox.h"
#include "dialogs/formselectdate.h"
#include "schedule/formholidaynew.h"
#include "testclient/formtestcalendar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTableView>

namespace {

// "objectName=name" for each field and button the user can reach, in creation order.
QStringList spokenNames(QWidget *window)
{
    // Objects come from QObject's child tree, so the result follows the order in which each parent
    // created its children; two tests compare that order.
    QStringList names;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool reachable = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w)
            || qobject_cast<QTableView *>(w);
        // isVisibleTo asks whether the control would show if its window did, so dialogs that are
        // never shown can be tested. Controls without a focus policy, which Tab and mouse cannot
        // focus, are left out.
        if (!reachable || !w->isVisibleTo(window) || w->focusPolicy() == Qt::NoFocus)
            continue;
        // A control without a name yields "TextDate=", ending in the equals sign; expectAllNamed
        // looks for just that ending.
        names << w->objectName() + QLatin1Char('=') + QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    }
    return names;
}

void expectAllNamed(QWidget *window)
{
    const QStringList names = spokenNames(window);
    // Without this check a window with no reachable control would pass, since the loop below would
    // have nothing to test.
    EXPECT_FALSE(names.isEmpty()) << window->objectName().toStdString();
    for (const QString &n : names)
        EXPECT_FALSE(n.endsWith(QLatin1Char('='))) << window->objectName().toStdString() << ": " << n.toStdString();
}

class WindowNames : public ScheduleTest
{};

TEST_F(WindowNames, TheScheduleAndTheNewHolidayDialog)
{
    openSchedule();
    // A fatal assertion inside a helper leaves only the helper, so the test has to stop itself
    // before it uses the window.
    ASSERT_FALSE(HasFatalFailure());
    expectAllNamed(schedule);
    EXPECT_TRUE(spokenNames(schedule).contains(QStringLiteral("TableHolidays=Holidays")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(schedule->findChild<QWidget *>(QStringLiteral("MoveNext")))
                  ->text(QAccessible::Name),
              QStringLiteral("Next holiday"));

    FormHolidayNew dialog(schedule);
    expectAllNamed(&dialog);
    // Only the first two entries are compared, so controls created after the two fields do not
    // affect this check.
    EXPECT_EQ(spokenNames(&dialog).mid(0, 2),
              (QStringList{QStringLiteral("TextInput_0=Description:"), QStringLiteral("TextInput_1=Date:")}));
}

TEST_F(WindowNames, TheSelectDateDialogTheMessageBoxAndTheTestClient)
{
    openCalendar();
    ASSERT_FALSE(HasFatalFailure());
    FormSelectDate select(calendar.get());
    expectAllNamed(&select);
    EXPECT_TRUE(spokenNames(&select).contains(QStringLiteral("TextDate=Date")));

    Form3DMsgBox box;
    expectAllNamed(&box);

    FormTestCalendar client;
    expectAllNamed(&client);
    // The whole list is compared, so another reachable control, a changed label or a different
    // creation order fails here.
    EXPECT_EQ(spokenNames(&client),
              (QStringList{QStringLiteral("Text1_0=Date:"), QStringLiteral("Command3D1_0=Link"),
                           QStringLiteral("Text1_1=Calendar Status:"), QStringLiteral("Command3D1_1=Exit"),
                           QStringLiteral("Text1_2=Messages:"), QStringLiteral("Command3D1_2=Help")}));
}

} // namespace
