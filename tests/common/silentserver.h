#pragma once

#include <QString>
#include <QTemporaryDir>

// A server that accepts connections and never answers: a listening Unix
// socket named as PostgreSQL names its own, in a folder of its own (the
// connection's host). The kernel accepts into the backlog; nothing ever reads
// or writes.
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    [[nodiscard]] bool listening() const { return m_listening; }
    [[nodiscard]] QString host() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    int m_socket = -1;
    bool m_listening = false;
};
