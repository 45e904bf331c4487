/*
 * Binds and listens on a Unix socket in the constructor and closes it in the destructor, with no
 * accept between, so clients connect and then wait.
 */
#include "common/silentserver.h"

#include <QFile>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SilentServer::SilentServer()
    : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral(".s.PGSQL.5432")));
    // A path filling sun_path leaves no closing zero; m_listening stays false.
    if (m_socket < 0 || size_t(path.size()) >= sizeof(address.sun_path))
        return;
    std::copy(path.begin(), path.end(), address.sun_path);
    m_listening = ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::listen(m_socket, 16) == 0;
}

SilentServer::~SilentServer()
{
    if (m_socket >= 0)
        ::close(m_socket);
}
