/*
 * Builds a calendar window on fresh program state and turns what its link writes into readable
 * strings in `writes`. open() runs reset, make and show in that order; show() makes a window
 * itself when there is none, and empties the list once start-up has settled, so that a test sees
 * what its own steps cause.
 */
#include "common/calendarwindow.h"

#include "calendar/commands/calendarcommands.h"
#include "calendar/formcalendar.h"
#include "common/testsupport.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "state/programstate.h"

#include <QCoreApplication>
#include <QTest>

namespace TestSupport {

// Defined here because the header only declares FormCalendar, and deleting the window needs the
// full type.
CalendarWindowTest::~CalendarWindowTest() = default;

void CalendarWindowTest::TearDown()
{
    window.reset();
}

void CalendarWindowTest::reset(const QDate &today)
{
    resetProgram(today);
}

void CalendarWindowTest::make()
{
    window = std::make_unique<FormCalendar>();
    // The window is the connection's context, so recording ends with it and a window made later
    // does not add to a stale connection.
    QObject::connect(window->link(), &LinkSource::itemWritten, window.get(),
                     [this](const QString &item, const QString &value) {
                         writes << (item == LinkNames::StatusItem ? status(value) : date(value));
                     });
}

void CalendarWindowTest::show()
{
    if (!window)
        make();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(waitFor([] { return Globals.CurrentDate.has_value(); }));
    // The holidays follow the first paint.
    ASSERT_TRUE(waitFor([this] { return !window->holidaysHeld(); }));
    // The activation that follows the first display redraws once more; let it pass.
    waitFor([this] { return window->isActiveWindow(); }, 1000);
    QCoreApplication::processEvents();
    writes.clear();
}

void CalendarWindowTest::open(const QDate &today)
{
    reset(today);
    make();
    show();
}

// Moves by the signed distance in days, -7 from 1 June to 25 May. The current date must be set, as
// it is after show().
void CalendarWindowTest::startAt(const QDate &d)
{
    window->MoveBy(Globals.CurrentDate->daysTo(d));
    ASSERT_EQ(Globals.CurrentDate, d);
    writes.clear();
}

QString CalendarWindowTest::date(const QDate &d)
{
    return date(DateText::shortDate(d));
}

QString CalendarWindowTest::date(const QString &text)
{
    return QStringLiteral("date: ") + text;
}

QString CalendarWindowTest::status(const QString &text)
{
    return QStringLiteral("status: ") + text;
}

CalendarMenu *CalendarWindowTest::menu() const
{
    return window->commands()->menu();
}

} // namespace TestSupport
