/*
 * Relays bytes between TCP clients on a loopback port and a Unix socket, holding or delaying them
 * on the way. One thread runs a poll loop: each round passes on the queued packets that are due,
 * waits for input, accepts a waiting client together with a server connection for it, and reads
 * what arrived into the pair's two queues. Callers steer the running thread through atomics, and a
 * byte in a pipe ends its wait when the proxy is destroyed.
 */
#include "common/holdingproxy.h"

#include <QFile>
#include <QRegularExpression>

#include <chrono>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Packet
{
    // Taken from the steady clock, so that a change of the system time cannot stretch or shorten
    // the delay.
    Clock::time_point arrived;
    std::vector<char> bytes;
    // How much of the packet the socket has taken; the next send goes on from here.
    size_t sent = 0;
};

// One client's connection and its own to the server; `toServer` and
// `toClient` hold what was read and not yet passed on.
struct Pair
{
    int client = -1;
    int server = -1;
    std::deque<Packet> toServer;
    std::deque<Packet> toClient;
    // Only marks the pair: it is removed at the end of the round, because its index must match its
    // poll entries until then.
    bool closed = false;
};

int connectUnix(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Copies at most one byte less than the field holds, so the zeroed structure keeps the
    // terminating null.
    std::copy(name.begin(), name.begin() + std::min<qsizetype>(name.size(), sizeof(address.sun_path) - 1),
              address.sun_path);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what is there into `queue`; false at the end of the stream or on an error.
bool readInto(int fd, std::deque<Packet> &queue)
{
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    // One read makes one packet, whatever pieces the sender wrote, and its delay counts from this
    // moment.
    if (n > 0)
        queue.push_back({Clock::now(), std::vector<char>(buffer, buffer + n)});
    return true;
}

// Passes on the packets that are due; the time until the next is due, or -1.
int passOn(int fd, std::deque<Packet> &queue, bool held, std::chrono::milliseconds delay, bool &failed)
{
    while (!queue.empty() && !held) {
        Packet &packet = queue.front();
        const auto due = packet.arrived + delay;
        const auto now = Clock::now();
        // The cast rounds down, so one is added: 2.7 ms left gives 3. Without it a rest below 1 ms
        // would give 0, and poll would spin until the packet is due.
        if (due > now)
            return int(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) + 1;
        const ssize_t n = ::send(fd, packet.bytes.data() + packet.sent, packet.bytes.size() - packet.sent,
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) {
            failed = errno != EAGAIN && errno != EINTR;
            return 5;
        }
        packet.sent += size_t(n);
        // The socket took only a part. The packet stays at the front, which keeps the bytes in
        // order, and is tried again in 5 ms.
        if (packet.sent < packet.bytes.size())
            return 5;
        queue.pop_front();
    }
    // release() does not wake the thread, so a held queue asks for another look within 20 ms.
    return held && !queue.empty() ? 20 : -1;
}

} // namespace

HoldingProxy::HoldingProxy(const QString &socketPath)
    : m_socketPath(socketPath)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, which lets the system choose a free one; getsockname then tells which.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    ::listen(m_listener, 64);
    socklen_t length = sizeof(address);
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
    // Started last, since run() uses the listener and the pipe at once.
    m_thread = std::thread([this] { run(); });
}

HoldingProxy::~HoldingProxy()
{
    m_stop = true;
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "x", 1);
    // The descriptors are closed only after the thread has ended, as it polls them until then.
    m_thread.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

void HoldingProxy::hold(int mostMs)
{
    // The deadline is stored before the flag; the other way round, the loop could see the new hold
    // with an old deadline and end it at once.
    m_heldUntilMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count()
        + mostMs;
    m_held = true;
}

QString HoldingProxy::through(const QString &connection) const
{
    QString changed = connection;
    changed.replace(QRegularExpression(QStringLiteral("host=\\S+")), QStringLiteral("host=127.0.0.1"));
    return changed + QStringLiteral(" port=%1").arg(m_port);
}

void HoldingProxy::run()
{
    std::vector<std::unique_ptr<Pair>> pairs;
    while (!m_stop) {
        // The listener and the pipe take entries 0 and 1; pair i follows with its client at 2 + 2i
        // and its server at 3 + 2i.
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The longest wait, so that an expired hold or a changed delay is noticed without traffic.
        int timeout = 50;
        const long long nowMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
        if (m_held && nowMs >= m_heldUntilMs)
            m_held = false;
        const bool held = m_held;
        const std::chrono::milliseconds delay(m_delayMs.load());
        for (auto &pair : pairs) {
            bool failed = false;
            for (const int wait : {passOn(pair->server, pair->toServer, held, delay, failed),
                                   passOn(pair->client, pair->toClient, held, delay, failed)})
                if (wait >= 0)
                    timeout = std::min(timeout, wait);
            pair->closed = pair->closed || failed;
            fds.push_back({pair->client, POLLIN, 0});
            fds.push_back({pair->server, POLLIN, 0});
        }
        ::poll(fds.data(), nfds_t(fds.size()), timeout);
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connectUnix(m_socketPath) : -1;
            if (server >= 0) {
                auto pair = std::make_unique<Pair>();
                pair->client = client;
                pair->server = server;
                pairs.push_back(std::move(pair));
            } else if (client >= 0) {
                ::close(client);
            }
        }
        // Bounded by the poll entries, not by the pairs: one accepted in this round has no entry
        // yet and is first read in the next.
        for (size_t i = 0; i + 2 < fds.size(); i += 2) {
            Pair &pair = *pairs[i / 2];
            if ((fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) && !readInto(pair.client, pair.toServer))
                pair.closed = true;
            if ((fds[i + 3].revents & (POLLIN | POLLHUP | POLLERR)) && !readInto(pair.server, pair.toClient))
                pair.closed = true;
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            if ((*it)->closed) {
                ::close((*it)->client);
                ::close((*it)->server);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &pair : pairs) {
        ::close(pair->client);
        ::close(pair->server);
    }
}
