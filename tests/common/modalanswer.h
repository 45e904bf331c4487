#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace TestSupport {

// Answers the modal windows (message boxes, dialogs) that show while it lives,
// from inside their own event loop, as a user would:
//     TestSupport::ModalAnswer answer({[](QWidget *box) { ... }, ...});   // one action each, in order
//     TestSupport::ModalAnswer every(TestSupport::ModalAnswer::Every, [](QWidget *box) { ... });
// A window beyond the list is closed; one still open after its action is ended,
// so that a failing test cannot hang the suite.
class ModalAnswer
{
public:
    using Action = std::function<void(QWidget *window)>;
    enum EveryWindow { Every };

    explicit ModalAnswer(std::vector<Action> actions)
        : m_actions(std::move(actions))
    {
        start();
    }
    ModalAnswer(EveryWindow, Action action)
        : m_every(std::move(action))
    {
        start();
    }
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    // The object names of the windows met, in order.
    std::vector<QString> seen;
    // How many were still open after their action and closed here.
    int closedAfterAction = 0;
    // Meets a window only once it is also the active window, with its focus where it puts it.
    bool waitForActive = false;

    void stop() { m_poll.stop(); }

private:
    void start()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { check(); });
        m_poll.start();
    }

    void check()
    {
        // A window that was closed and shows again is met again.
        if (m_last && !m_last->isVisible())
            m_last = nullptr;
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || window == m_last || (waitForActive && !window->isActiveWindow()))
            return;
        // Showing a window may run pending events before its own loop starts; a
        // window ended there would leave exec() waiting for ever.
        if (QThread::currentThread()->loopLevel() < 1)
            return;
        m_last = window;
        seen.push_back(window->objectName());
        const Action *action = m_every        ? &m_every
            : seen.size() <= m_actions.size() ? &m_actions[seen.size() - 1]
                                              : nullptr;
        if (!action) {
            window->close();
            return;
        }
        QPointer<QWidget> guard(window);
        (*action)(window);
        QCoreApplication::processEvents();
        if (guard && guard->isVisible()) {
            ++closedAfterAction;
            // done() ends a dialog's loop even where Esc and the close button do nothing.
            if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
                dialog->done(0);
            else
                guard->close();
        }
    }

    std::vector<Action> m_actions;
    Action m_every;
    QPointer<QWidget> m_last;
    QTimer m_poll;
};

} // namespace TestSupport
