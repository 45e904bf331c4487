// From pressing Link in the test client with no calendar running to the date
// field filled by the calendar it starts: one time in ms per run on stdout.
//   orv_linkstart [RUNS]   (beside OrvClndr; bench/linkstart.sh runs it under Xvfb)
#include "platform/link/linknames.h"
#include "platform/widgets3d/sscommand.h"
#include "state/programstate.h"
#include "settings/filelocations.h"
#include "testclient/formtestcalendar.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

#include <cstdio>

namespace {

bool calendarOnBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(LinkNames::Service).value();
}

bool waitUntilGone()
{
    const QDeadlineTimer deadline(10000);
    while (calendarOnBus()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    QString dir = QCoreApplication::applicationDirPath();
    Globals.AppPath = AddBackslash(dir);
    if (calendarOnBus()) {
        std::fputs("orv_linkstart: a calendar is already running\n", stderr);
        return 2;
    }
    for (int run = 0; run < runs; ++run) {
        FormTestCalendar form;
        form.show();
        QCoreApplication::processEvents();
        auto *date = form.findChild<QLineEdit *>(QStringLiteral("Text1_0"));
        date->clear();
        QElapsedTimer clock;
        double filledMs = -1;
        QObject::connect(date, &QLineEdit::textChanged, [&](const QString &text) {
            if (filledMs < 0 && !text.isEmpty())
                filledMs = double(clock.nsecsElapsed()) / 1e6;
        });
        clock.start();
        form.findChild<SSCommand *>(QStringLiteral("Command3D1_0"))->click();
        if (filledMs < 0) {
            std::fputs("orv_linkstart: the date field stayed empty\n", stderr);
            return 1;
        }
        std::printf("%.1f\n", filledMs);
        std::fflush(stdout);
        // Exit closes the calendar the client started.
        form.close();
        if (!waitUntilGone()) {
            std::fputs("orv_linkstart: the calendar did not end\n", stderr);
            return 1;
        }
    }
    return 0;
}
