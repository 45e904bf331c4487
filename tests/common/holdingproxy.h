#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A TCP proxy on 127.0.0.1 in front of a server's Unix socket, for the network
// between a program and its database server: traffic passes, waits a delay per
// packet, or is held (read and kept, never passed on) until released. Runs on
// a thread of its own, so that it serves while the test waits.
class HoldingProxy
{
public:
    // Towards the socket `socketPath` (a server's .s.PGSQL.5432).
    explicit HoldingProxy(const QString &socketPath);
    ~HoldingProxy();
    HoldingProxy(const HoldingProxy &) = delete;
    HoldingProxy &operator=(const HoldingProxy &) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // A PostgreSQL connection string through the proxy: `connection` with its host replaced.
    [[nodiscard]] QString through(const QString &connection) const;

    // Nothing passes until release(); what arrives meanwhile is kept, in order.
    // Released by itself after `mostMs`, so that a program that waits for it
    // fails its test's bounds instead of hanging the test.
    void hold(int mostMs = 15000);
    void release() { m_held = false; }
    // Each packet passes this long after it arrived (0: at once).
    void setDelayMs(int ms) { m_delayMs = ms; }

private:
    void run();

    QString m_socketPath;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_held{false};
    std::atomic<long long> m_heldUntilMs{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
