#pragma once

#include <QString>

#include <functional>

class QWidget;
struct BulkProgress;

// Long work of the File menu (reading a large file, adding its holidays) on a
// thread of its own, so that the windows stay painted and an end request is
// heard: after a moment a progress dialog shows what it does, with Cancel, and
// says so while the work waits for another program's write lock.
namespace ImportProgress {

enum class Outcome {
    // The program is ending (every event loop was told to end): the work was
    // asked to stop, and the caller ends too.
    Ending = 0,
    Finished,
    // Cancel was pressed: the work was asked to stop (it may have finished first).
    Stopped,
};

// Returns once work has returned. The dialog's object name is "ImportProgress".
Outcome Run(QWidget *window, const QString &title, const QString &text,
            const std::function<void(BulkProgress &)> &work);

} // namespace ImportProgress
