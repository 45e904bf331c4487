#pragma once

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Answers the modal windows a step opens (the new-holiday dialog, the message
// box), one action per window in the order they appear. A window still open
// after its action is closed, so that a failing test cannot hang the suite.
class ModalWatch
{
public:
    using Action = std::function<void(QWidget *window)>;

    explicit ModalWatch(std::vector<Action> actions)
        : m_actions(std::move(actions))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { check(); });
        m_poll.start();
    }

    // The object names of the windows met, in order.
    std::vector<QString> seen;

private:
    void check()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || window == m_last)
            return;
        // Showing a dialog may run pending events before its own loop starts; a
        // dialog ended there would leave exec() waiting for ever.
        if (QThread::currentThread()->loopLevel() < 1)
            return;
        m_last = window;
        seen.push_back(window->objectName());
        if (seen.size() > m_actions.size()) {
            window->close();
            return;
        }
        QPointer<QWidget> guard(window);
        m_actions[seen.size() - 1](window);
        QCoreApplication::processEvents();
        if (guard && guard->isVisible())
            guard->close();
    }

    std::vector<Action> m_actions;
    QPointer<QWidget> m_last;
    QTimer m_poll;
};
