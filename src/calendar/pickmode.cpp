/*
 * Runs the calendar as a one-shot date picker: it loads the paths and settings, opens the window,
 * and turns the window's signals into a line on standard output and an exit status. Both signal
 * handlers end the event loop, and the status is settled once the loop has returned.
 */
#include "calendar/pickmode.h"

#include "calendar/formcalendar.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linksource.h"
#include "support/startup.h"

#include <QApplication>

#include <cstdio>

int RunPickMode(const PickOptions::Request &request)
{
    SetProgramPaths();
    ReadProgramSettings();

    int status = PickOptions::ExitCancelled;
    FormCalendar picker(nullptr, FormCalendar::Role::Picker);
    picker.setPickerTitle(request.title);
    // The start date arrives the way a linked program's would, so every later
    // activation comes back to the day shown rather than to today.
    if (request.start.isValid())
        picker.link()->setTextLinkCalendar(DateText::shortDate(request.start));
    // The handlers capture locals by reference, which holds because exec returns before this
    // function does.
    QObject::connect(&picker, &FormCalendar::picked, &picker, [&](const QDate &date) {
        const QByteArray line = PickOptions::formatDate(date, request.format).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        status = PickOptions::ExitAccepted;
        QCoreApplication::exit(status);
    });
    QObject::connect(&picker, &FormCalendar::pickEnded, &picker,
                     [&] { QCoreApplication::exit(PickOptions::ExitCancelled); });
    picker.show();
    const int code = QApplication::exec();
    // An accepted date outranks the loop's own code. Without one, a loop that ended with 0 counts
    // as cancelled, and another code is passed on.
    return status == PickOptions::ExitAccepted ? status : (code == 0 ? PickOptions::ExitCancelled : code);
}
