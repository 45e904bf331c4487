#pragma once

// The holiday schedule as the user meets it: the real calendar window, a small
// holiday table, and the schedule opened with the calendar's H key.

#include "calendar/formcalendar.h"
#include "schedule/datagrid.h"
#include "schedule/formholidays.h"
#include "holidaydata/holidaydb.h"
#include "schedule/recordnavigator.h"
#include "common/modalanswer.h"
#include "platform/link/linksource.h"
#include "state/programstate.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyledItemDelegate>
#include <QTest>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

// The schedule's modal windows, answered one action each in order.
using ModalWatch = TestSupport::ModalAnswer;

class ScheduleTest : public testing::Test
{
protected:
    // Rows of tests/data/holidays-fixture.sql in the first order (date, then
    // description; the undated holiday first): Undated, Independence Day, New
    // Year's Day, easter Monday, Ärzte Day, Board Meeting, Christmas Day, boxing
    // day, Year End 1994, Hogmanay, Carnival, Leap Day.
    static constexpr int FixtureRows = 12;

    void TearDown() override
    {
        if (schedule)
            schedule->close();
        QCoreApplication::processEvents();
        calendar.reset();
    }

    // The fixture table, with `extraSql` run on it first, and the calendar on `today`.
    void openCalendar(const QDate &today = QDate(1994, 6, 1))
    {
        TestSupport::resetProgram(today);
        dbPath = Globals.DatabasePath + QStringLiteral("holidays.mdb");
        HolidayDb::createFixture(dbPath);
        if (!extraSql.isEmpty()) {
            ASSERT_EQ(db(extraSql), QString());
        }
        calendar = std::make_unique<FormCalendar>();
        calendar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar.get()));
        ASSERT_TRUE(TestSupport::waitFor([] { return Globals.CurrentDate.has_value(); }));
        TestSupport::waitFor([this] { return calendar->isActiveWindow(); }, 1000);
        QCoreApplication::processEvents();
    }

    // H on the calendar, as the user opens the schedule.
    void openSchedule(const QDate &today = QDate(1994, 6, 1))
    {
        openCalendar(today);
        if (HasFatalFailure())
            return;
        QTest::keyClick(calendar.get(), Qt::Key_H);
        schedule = findSchedule();
        ASSERT_TRUE(schedule);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
        QCoreApplication::processEvents();
    }

    static FormHolidays *findSchedule()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<FormHolidays *>(w); form && !form->isClosed())
                return form;
        }
        return nullptr;
    }

    DataGrid *grid() const { return schedule->grid(); }
    int rows() const { return grid()->model()->rowCount(); }
    int currentRow() const { return grid()->currentIndex().row(); }
    QString caption() const { return schedule->dataControl()->caption(); }

    // A cell as the grid shows it.
    QString cell(int row, int column) const
    {
        const QModelIndex index = grid()->model()->index(row, column);
        auto *delegate = static_cast<QStyledItemDelegate *>(grid()->itemDelegate());
        return delegate->displayText(index.data(Qt::DisplayRole), QLocale());
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < rows(); ++row)
            texts << cell(row, column);
        return texts;
    }

    // What another program reads from the file.
    QString db(const QString &sql) const { return HolidayDb::sqlite(dbPath, sql); }

    QString extraSql;
    QString dbPath;
    std::unique_ptr<FormCalendar> calendar;
    QPointer<FormHolidays> schedule;
};
