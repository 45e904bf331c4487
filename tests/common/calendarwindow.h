#pragma once

#include "common/qtprinters.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <memory>

class CalendarMenu;
class FormCalendar;

namespace TestSupport {

// The calendar window under test: fresh program state with a pinned today, a
// window that records every item write a linked program would receive, in
// order ("date: 6/2/1994", "status: ..."), and shown when the test says so:
//     open();                       // reset, make and show on 1 June 1994
//     window->MoveBy(1);
//     EXPECT_EQ(writes, (QStringList{date(QDate(1994, 6, 2))}));
class CalendarWindowTest : public testing::Test
{
protected:
    static inline const QDate Today{1994, 6, 1};

    ~CalendarWindowTest() override;
    void TearDown() override;

    // Program-wide state as at start, today pinned, a settings directory of its own.
    void reset(const QDate &today = Today);
    // A new window (not shown) recording the link's writes from its first one.
    void make();
    // Shows the window and waits until it shows a date and the activation that
    // follows the first display has passed; forgets the writes so far.
    void show();
    void open(const QDate &today = Today);

    // Moves to the date and forgets the writes so far.
    void startAt(const QDate &date);

    // How a write of each item shows in `writes`.
    static QString date(const QDate &d);
    static QString date(const QString &text);
    static QString status(const QString &text);

    [[nodiscard]] CalendarMenu *menu() const;

    std::unique_ptr<FormCalendar> window;
    QStringList writes;
};

} // namespace TestSupport
