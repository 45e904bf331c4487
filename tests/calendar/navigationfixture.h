#pragma once

#include "calendar/calendarcommands.h"
#include "calendar/calendarmenu.h"
#include "platform/datetime/datetext.h"
#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "holidays/scheduleentry.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "support/state/programstate.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <ostream>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const std::optional<QDate> &d, std::ostream *os)
{
    if (d)
        PrintTo(*d, os);
    else
        *os << "no date";
}

// A calendar window on screen with today pinned to 1 June 1994, recording
// every item write a linked program would receive, in order.
class NavigationTest : public ::testing::Test
{
protected:
    static inline const QDate Today{1994, 6, 1};

    void SetUp() override
    {
        TestSupport::resetProgram(Today);
        // H and Enter hand over to the schedule, which has tests of its own;
        // here the hand-over opens nothing.
        ScheduleEntry::SetFunction([](QWidget *) { return false; });
        beforeWindow();
        if (HasFatalFailure())
            return;
        window = std::make_unique<FormCalendar>();
        QObject::connect(window->link(), &LinkSource::itemWritten, window.get(),
                         [this](const QString &item, const QString &value) {
                             writes << (item == LinkNames::StatusItem ? QStringLiteral("status: ")
                                                                      : QStringLiteral("date: "))
                                           + value;
                         });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));
        // The activation that follows the first display redraws once more; let it pass.
        TestSupport::waitFor([this] { return window->isActiveWindow(); }, 1000);
        QCoreApplication::processEvents();
        writes.clear();
    }

    void TearDown() override
    {
        window.reset();
        ScheduleEntry::SetFunction({});
    }

    // What a test needs in place before the window loads (a holiday database).
    virtual void beforeWindow() {}

    // Moves to the date as a linked program would see nothing of; forgets the writes so far.
    void startAt(const QDate &date)
    {
        window->MoveBy(Globals.CurrentDate->daysTo(date));
        ASSERT_EQ(Globals.CurrentDate, date);
        writes.clear();
    }

    static QString date(const QDate &d) { return QStringLiteral("date: ") + DateText::shortDate(d); }
    static QString status(const QString &text) { return QStringLiteral("status: ") + text; }

    [[nodiscard]] CalendarMenu *menu() const { return window->commands()->menu(); }

    std::unique_ptr<FormCalendar> window;
    QStringList writes;
};
