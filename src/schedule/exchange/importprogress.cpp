#include "schedule/exchange/importprogress.h"

#include "holidaydata/bulkprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace ImportProgress {

namespace {

// Work shorter than this shows no dialog at all.
constexpr int ShowAfterMs = 400;
constexpr int LookEveryMs = 100;

} // namespace

Outcome Run(QWidget *window, const QString &title, const QString &text, const std::function<void(BulkProgress &)> &work)
{
    BulkProgress progress;
    QEventLoop loop;
    // Set by the work's own end alone: any other end of the loop is the program's.
    bool finished = false;
    std::thread worker([&] {
        work(progress);
        QMetaObject::invokeMethod(
            &loop,
            [&loop, &finished] {
                finished = true;
                loop.exit();
            },
            Qt::QueuedConnection);
    });

    QProgressDialog dialog(window);
    dialog.setObjectName(QStringLiteral("ImportProgress"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setRange(0, 0);
    dialog.setMinimumDuration(ShowAfterMs);
    dialog.setValue(0);
    // Cancel hides the dialog; the loop goes on until the work has stopped.
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress] { progress.cancelled = true; });
    const QString waiting = QCoreApplication::translate(
        "ImportProgress", "Waiting for another program that is writing to the holiday database...");
    QTimer look;
    look.setInterval(LookEveryMs);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (progress.cancelled)
            return;
        const QString shown = progress.waiting ? waiting : text;
        if (dialog.labelText() != shown)
            dialog.setLabelText(shown);
        if (const int total = progress.total; total > 0) {
            dialog.setMaximum(total);
            dialog.setValue(std::min(int(progress.done), total));
        }
    });
    look.start();
    loop.exec();
    const Outcome outcome = finished ? Outcome::Finished : Outcome::Ending;
    look.stop();
    // An end request leaves the loop at once: the work stops within its next look at the flag.
    if (outcome == Outcome::Ending)
        progress.cancelled = true;
    worker.join();
    if (outcome == Outcome::Finished && progress.cancelled)
        return Outcome::Stopped;
    return outcome;
}

} // namespace ImportProgress
