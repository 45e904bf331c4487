#pragma once

#include "calendar/calendarcommands.h"
#include "calendar/calendarmenu.h"
#include "platform/datetime/datetext.h"
#include "calendar/daybox.h"
#include "calendar/formcalendar.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "support/help/helpcalls.h"
#include "support/state/programstate.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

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
        // A key that opens a modal dialog must not hang the test: unless the
        // test handles the dialog itself, it is closed as soon as it shows.
        onModal = [](QDialog *dialog) { dialog->done(QDialog::Rejected); };
        modalPoll.setInterval(5);
        QObject::connect(&modalPoll, &QTimer::timeout, [this] {
            QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == handled)
                return;
            handled = dialog;
            onModal(dialog);
        });
        modalPoll.start();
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
        modalPoll.stop();
        CloseHelp();
        window.reset();
    }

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
    // Called once for every modal dialog that appears while the test runs.
    std::function<void(QDialog *)> onModal;
    QTimer modalPoll;
    QPointer<QDialog> handled;
};
