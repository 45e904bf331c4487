#pragma once

#include <QThread>

#include <atomic>

// A calendar's date link on a bus connection and thread of its own, until stop():
// it owns the calendar's name at once and serves the link's object after
// objectDelayMs (never when negative), as a calendar still making its window does.
class LinkSourceThread : public QThread
{
public:
    explicit LinkSourceThread(int objectDelayMs = 0)
        : m_delay(objectDelayMs)
    {}
    ~LinkSourceThread() override { stop(); }

    bool waitUntilNamed();
    bool waitUntilServing();
    // The object and the name leave the bus, and the connection closes.
    void stop();

protected:
    void run() override;

private:
    int m_delay;
    std::atomic<bool> m_named{false};
    std::atomic<bool> m_serving{false};
    std::atomic<bool> m_stop{false};
};
