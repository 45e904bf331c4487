#include "dialogs/formselectdate.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "schedule/formholidaynew.h"
#include "schedule/newholiday.h"
#include "state/programstate.h"

#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

QDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && w->objectName().startsWith(QLatin1String("Form")))
            return dialog;
    return nullptr;
}

// Ends the dialog at the chosen moment; a dialog still waiting long after is
// ended again (shown first where it waits hidden), so that a failing run cannot hang.
struct EndingWatch : QObject
{
    enum When { WhileLoading, WhileShowing };

    explicit EndingWatch(When when)
    {
        if (when == WhileLoading)
            // Runs in the first let-pending-events-run of the dialog's load.
            QTimer::singleShot(0, this, [this] { end(openDialog()); });
        else
            qApp->installEventFilter(this);
        m_watchdog.setInterval(50);
        QObject::connect(&m_watchdog, &QTimer::timeout, this, [this] {
            QDialog *dialog = openDialog();
            if (dialog && m_clock.elapsed() > 3000) {
                hung = true;
                if (!dialog->isVisible())
                    dialog->show();
                dialog->done(QDialog::Rejected);
            }
        });
        m_clock.start();
        m_watchdog.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !ended && watched == openDialog())
            end(openDialog());
        return false;
    }

    void end(QDialog *dialog)
    {
        if (!dialog)
            return;
        ended = true;
        dialog->done(QDialog::Rejected);
    }

    bool ended = false;
    bool hung = false;

private:
    QTimer m_watchdog;
    QElapsedTimer m_clock;
};

// Whatever ends a modal dialog while it loads, or before its wait has begun,
// ends the wait: the caller gets control back with the dialog gone.
TEST(ModalDialogs, AnEndingBeforeTheWaitIsNotLost)
{
    QWidget calendar;
    calendar.resize(127, 154);
    calendar.show();
    struct Case
    {
        const char *name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"select date", [&calendar] { ShowSelectDateForm(&calendar); }},
        {"message box", [] { ShowMessage3D(QStringLiteral("Save the changes?"), 0, QStringLiteral("Holidays")); }},
        {"new holiday", [] { FormHolidayNew::ShowModal(nullptr); }},
    };
    for (const Case &c : cases) {
        for (const EndingWatch::When when : {EndingWatch::WhileLoading, EndingWatch::WhileShowing}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(when == EndingWatch::WhileLoading ? "while loading" : "while showing");
            TestSupport::resetProgram();
            Globals.CurrentDate = QDate(1994, 6, 1);
            ResetMessage3DState();
            NewHoliday = NewHolidayRecord{};
            EndingWatch watch(when);
            c.open();
            EXPECT_TRUE(watch.ended);
            EXPECT_FALSE(watch.hung);
            EXPECT_EQ(openDialog(), nullptr);
        }
    }
}

} // namespace
