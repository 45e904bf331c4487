/*
 * Walks through the windows one after another and calls the given look on each while it is on
 * screen, so a derived test supplies just the check. visitEveryWindow is the route: modeless
 * windows go through lookAtShown, modal boxes through lookAtModal, and the calendar and schedule
 * are handed over directly. useLanguage has to run before the walk, because it sets the
 * process-wide default locale that the windows are built under; TearDown sets that locale back to
 * en_US.
 */
#pragma once

// Every window of both programs in the user's language, each handed on screen
// to a look: the calendar, its dialogs, the message boxes, the About box, the
// test client, the help window, the public-holiday dialog and the schedule.

#include "schedulefixture.h"

#include "dialogs/form3dmsgbox.h"
#include "dialogs/formselectdate.h"
#include "dialogs/message3d.h"
#include "dialogs/message3dstate.h"
#include "help/helpviewer.h"
#include "interchange/publicholidaydata.h"
#include "schedule/formholidaynew.h"
#include "schedule/exchange/formpublicholidays.h"
#include "support/about.h"
#include "settings/filelocations.h"
#include "support/translators.h"
#include "testclient/formtestcalendar.h"

#include <QTimer>

#include <functional>

struct WindowLanguage
{
    // Becomes part of the generated test name, where gtest accepts letters, digits and
    // underscores.
    const char *name;
    const char *locale;
};

inline const WindowLanguage WindowLanguages[] = {
    {"English", "en_US"},
    {"German", "de_DE"},
    {"French", "fr_FR"},
};

class EveryWindowTest : public ScheduleTest
{
protected:
    using Look = std::function<void(const QString &window, QWidget *shown)>;

    void useLanguage(const char *name)
    {
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        if (locale.language() == QLocale::English)
            return;
        // English has returned by now and installs no translators. A failed ASSERT leaves just
        // this helper, so a caller that must not go on has to ask HasFatalFailure().
        ASSERT_TRUE(InstallTranslators(programFiles().translationDirectory, locale));
    }

    // The help, catalogues and public holidays beside the built programs.
    static FileLocations programFiles()
    {
        return LocateProgramFiles(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR")) + QLatin1Char('/'));
    }

    void TearDown() override
    {
        ScheduleTest::TearDown();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    // A modal box that `open` shows, looked at from inside its own loop and then closed.
    static void lookAtModal(const QString &name, const Look &look, const std::function<void()> &open)
    {
        // Tells a box that was looked at from an open() that came back without showing one; the
        // latter fails at the end.
        bool reached = false;
        QTimer poll;
        poll.setInterval(5);
        // Capturing by reference works because open() blocks until the box closes, and the timer
        // dies with this frame.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the look, which may run events itself: a further tick would enter
            // this handler again for the same box.
            poll.stop();
            reached = true;
            look(name, box);
            // Ends the box's own loop so that open() can return; without it the test would hang
            // here.
            box->done(0);
        });
        poll.start();
        open();
        EXPECT_TRUE(reached) << name.toStdString();
    }

    template<class Window>
    static void lookAtShown(const QString &name, const Look &look, Window &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << name.toStdString();
        look(name, &window);
    }

    void visitEveryWindow(const Look &look)
    {
        openCalendar(QDate(1994, 9, 28));
        // The asserts inside openCalendar return from that method alone, so a failure there has to
        // be caught before calendar is used.
        ASSERT_FALSE(HasFatalFailure());
        look(QStringLiteral("calendar"), calendar.get());
        // Set before the dialog is built, so that its date field opens with the calendar's day and
        // there is a text to measure.
        Globals.AddHolidayMode = true;
        {
            FormHolidayNew dialog;
            lookAtShown(QStringLiteral("new holiday"), look, dialog);
        }
        {
            FormSelectDate dialog(calendar.get());
            lookAtShown(QStringLiteral("select date"), look, dialog);
        }
        {
            FormTestCalendar client;
            lookAtShown(QStringLiteral("test client"), look, client);
        }
        {
            HelpViewer help;
            help.showContext(programFiles().helpFile, 1001);
            lookAtShown(QStringLiteral("help"), look, help);
        }
        {
            QString why;
            auto data = PublicHolidayData::Load(PublicHolidayData::FileBesideHelp(programFiles().helpFile), &why);
            // Must come before the move below, which dereferences data; why carries the reason for
            // a failed load.
            ASSERT_TRUE(data) << why.toStdString();
            FormPublicHolidays dialog(calendar.get(), std::move(*data), dbPath);
            lookAtShown(QStringLiteral("public holidays"), look, dialog);
        }
        lookAtModal(QStringLiteral("About"), look, [] { ShowAbout(); });
        // Each style has three buttons, so the two boxes bring six different button captions
        // before the look.
        for (const int style : {MessageStyle::MB_ABORTRETRYIGNORE, MessageStyle::MB_YESNOCANCEL}) {
            lookAtModal(QStringLiteral("message box %1").arg(style), look, [style] {
                ShowMessage3D(QStringLiteral("Replace the holidays of 1994 with the public holidays?"),
                              style | MessageStyle::MB_ICONQUESTION, QStringLiteral("Holidays"));
            });
        }
        QTest::keyClick(calendar.get(), Qt::Key_H);
        schedule = findSchedule();
        ASSERT_TRUE(schedule);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(schedule));
        // Lets events still queued after the exposure, such as resizes, reach the schedule before
        // it is measured.
        QCoreApplication::processEvents();
        look(QStringLiteral("schedule"), schedule);
    }
};
