/*
 * Tries the platform names in order: each one's server is contacted first, and a plugin answering
 * to the name is looked for only when that succeeds. The first name to pass both tests ends the
 * search as Open. NoDisplay is left only when no name got past the server test. The connections
 * are trials, closed at once, and nothing is kept between calls.
 */
#include "platform/screen/displayaccess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace DisplayAccess {
namespace {

bool reachesX(const QString &display)
{
    const QByteArray name = (display.isEmpty() ? qEnvironmentVariable("DISPLAY") : display).toLocal8Bit();
    if (name.isEmpty())
        return false;
    xcb_connection_t *connection = xcb_connect(name.constData(), nullptr);
    // xcb_connect hands back a connection object even when it fails, so the error state decides,
    // and the object is released in both cases.
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

bool reachesWayland()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    // An absolute name is used as the socket's path; any other is taken inside the runtime folder,
    // so "wayland-0" with "/run/user/1000" becomes "/run/user/1000/wayland-0".
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        name = runtime + '/' + name;
    }
    sockaddr_un address{};
    // A name that exactly fills sun_path is refused too: the zeroed address then always keeps a
    // terminating zero after the copy.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

bool answersTo(const QString &plugin, const QString &name)
{
    const QJsonObject metaData = QPluginLoader(plugin).metaData();
    for (const auto &key :
         metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray()) {
        if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether a plugin of Qt's platform plugin folders answers to that name: Qt
// aborts the program when none does. Its metadata is read without loading it.
bool hasPlugin(const QString &name)
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    // Qt's own file for the name first ("xcb": libqxcb.so): the start then
    // reads one plugin's metadata, not every plugin's before Qt reads them again.
    for (const QString &folder : folders) {
        const QString usual = folder + QStringLiteral("/libq") + name.toLower() + QStringLiteral(".so");
        if (QFileInfo::exists(usual) && answersTo(usual, name))
            return true;
    }
    // The usual file name is only a shortcut; a plugin under another file name is still found by
    // its metadata keys.
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files) {
            if (answersTo(file.absoluteFilePath(), name))
                return true;
        }
    }
    return false;
}

bool reachesServer(const QString &name, const QString &display)
{
    if (name == QLatin1String("xcb"))
        return reachesX(display);
    if (name.startsWith(QLatin1String("wayland")))
        return reachesWayland();
    return true;
}

} // namespace

Access check(const QString &platform, const QString &display)
{
    QStringList names;
    // Options after the first colon are dropped: "wayland; xcb:opt" gives "wayland" and "xcb".
    for (const QString &entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0).trimmed();
    if (names.isEmpty())
        names = {QStringLiteral("xcb"), QStringLiteral("wayland")};
    Access access;
    for (const QString &name : names) {
        if (!reachesServer(name, display))
            continue;
        if (hasPlugin(name))
            return {Access::Open, name};
        // Only the first name lacking a plugin is kept, while the loop goes on, as a later name
        // may still be Open.
        if (access.outcome != Access::NoPlugin)
            access = {Access::NoPlugin, name};
    }
    return access;
}

} // namespace DisplayAccess
