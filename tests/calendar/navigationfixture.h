#pragma once

#include "calendar/commands/calendarcommands.h"
#include "calendar/commands/calendarmenu.h"
#include "calendar/controls/daybox.h"
#include "calendar/formcalendar.h"
#include "common/calendarwindow.h"
#include "common/modalanswer.h"
#include "common/testsupport.h"
#include "schedule/scheduleentry.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linknames.h"
#include "platform/link/linksource.h"
#include "help/helpcalls.h"
#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

// A calendar window on screen from the start, today pinned to 1 June 1994.
class NavigationTest : public TestSupport::CalendarWindowTest
{
protected:
    void SetUp() override
    {
        // A key that opens a modal dialog must not hang the test: unless the
        // test handles the dialog itself, it is closed as soon as it shows.
        onModal = [](QDialog *dialog) { dialog->done(QDialog::Rejected); };
        modalAnswer = std::make_unique<TestSupport::ModalAnswer>(TestSupport::ModalAnswer::Every,
                                                                 [this](QWidget *window) {
                                                                     if (auto *dialog = qobject_cast<QDialog *>(window))
                                                                         onModal(dialog);
                                                                 });
        // A dialog is met as the user meets it: shown and active, its focus where it puts it.
        modalAnswer->waitForActive = true;
        // H and Enter hand over to the schedule, which has tests of its own;
        // here the hand-over opens nothing.
        ScheduleEntry::SetFunction([](CalendarDoor *) { return false; });
        open();
    }

    void TearDown() override
    {
        modalAnswer.reset();
        CloseHelp();
        CalendarWindowTest::TearDown();
        ScheduleEntry::SetFunction({});
    }

    // Called once for every modal dialog that appears while the test runs.
    std::function<void(QDialog *)> onModal;
    std::unique_ptr<TestSupport::ModalAnswer> modalAnswer;
};
