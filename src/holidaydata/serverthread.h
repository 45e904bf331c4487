#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class DatabaseEngine;
class HolidayService;
class QThread;

// A thread of its own for the questions to a database server, so that a window
// never waits on the network: a holiday service lives there (its connection,
// and its following of changes, are the thread's), and jobs run on it one after
// the other. What a job learns it hands back to the window's thread itself.
class ServerThread
{
public:
    using Job = std::function<void(HolidayService &)>;

    ServerThread(const QString &databaseName, const DatabaseEngine &engine);
    // Jobs not yet begun are dropped; the one under way is waited for (a
    // program whose server is silent ends before, see underWay).
    ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    // The service on the thread, for connecting to its signals (queued) only:
    // it is asked from jobs.
    [[nodiscard]] HolidayService &service() const { return *m_service; }
    void post(Job job);
    // Runs on the thread at its end, before its service goes: what jobs made there ends there.
    void atEnd(std::function<void()> last) { m_atEnd = std::move(last); }

    // Whether a job of any such thread of the program is waiting or under way:
    // a program that ends then must not wait for it.
    [[nodiscard]] static bool underWay();

private:
    QThread *m_thread = nullptr;
    HolidayService *m_service = nullptr;
    std::function<void()> m_atEnd;
    std::shared_ptr<std::atomic<bool>> m_ending = std::make_shared<std::atomic<bool>>(false);
};
