#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a file or directory unwritable for this process and back. Permission
// bits do not stop root, so root gets the immutable attribute instead, which
// stops everyone. False when this machine allows neither.
namespace TestSupport {

inline bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline bool setUnwritable(const QString &path, bool on)
{
    if (::geteuid() == 0)
        return setImmutable(path, on);
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0)
        return false;
    const mode_t write = S_IWUSR | S_IWGRP | S_IWOTH;
    return ::chmod(name.constData(), on ? (st.st_mode & ~write) : (st.st_mode | S_IWUSR)) == 0;
}

} // namespace TestSupport
