// The profile file on the disk: read, and written by replacing it whole, safely.

#include "platform/profile/profilefile.h"

#include "platform/files/filesafety.h"
#include "platform/logging/logcategories.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProfileFile {

namespace {

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

QString decode(const QByteArray &bytes)
{
    // A value may begin with U+FEFF; only the file's own signature is no text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    // Files from the Windows side are often in the ANSI code page, not UTF-8.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool setAside(const QString &path)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString target = setAsideName(path, attempt);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        return QFile::rename(path, target);
    }
    return false;
}

bool fail(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] == group)
            return true;
    }
    return false;
}

// The read-only mark is the file's own permission bits. Root passes every
// access() check, so root is held to the owner's bit.
bool markedReadOnly(const struct stat &st)
{
    const uid_t me = ::geteuid();
    if (me == 0 || st.st_uid == me)
        return !(st.st_mode & S_IWUSR);
    if (inGroup(st.st_gid))
        return !(st.st_mode & S_IWGRP);
    return !(st.st_mode & S_IWOTH);
}

// The file a write replaces: the path itself, or the file a symbolic link
// names when that is an existing regular file of this user.
struct Target
{
    QString path;
    bool exists = false;
    struct stat st = {};
};

std::optional<Target> targetOf(const QString &path, QString *reason)
{
    Target target{path, false, {}};
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return target;
        fail(reason, systemError(errno));
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode)) {
        // A link laid by someone else must not lead the write into a file of ours (of root's, for root).
        if (const auto problem = FileSafety::linkProblem(path); problem != FileSafety::LinkProblem::None) {
            fail(reason,
                 QCoreApplication::translate("ProfileFile", "The file is %1.").arg(FileSafety::describe(problem)));
            return std::nullopt;
        }
        char *resolved = ::realpath(name.constData(), nullptr);
        if (!resolved) {
            fail(reason,
                 QCoreApplication::translate("ProfileFile", "The file is a symbolic link to nothing (%1).")
                     .arg(systemError(errno)));
            return std::nullopt;
        }
        target.path = QFile::decodeName(resolved);
        std::free(resolved);
        if (::lstat(QFile::encodeName(target.path).constData(), &st) != 0) {
            fail(reason, systemError(errno));
            return std::nullopt;
        }
        if (!S_ISREG(st.st_mode)) {
            fail(reason,
                 QCoreApplication::translate("ProfileFile",
                                             "The file is a symbolic link to something that is not a file."));
            return std::nullopt;
        }
        if (st.st_uid != ::geteuid()) {
            fail(reason,
                 QCoreApplication::translate("ProfileFile", "The file is a symbolic link to a file of another user."));
            return std::nullopt;
        }
    } else if (!S_ISREG(st.st_mode)) {
        fail(reason, QCoreApplication::translate("ProfileFile", "It is not a file."));
        return std::nullopt;
    }
    target.exists = true;
    target.st = st;
    return target;
}

// Reads the file that was checked, not whatever has been put in its place since.
std::optional<QByteArray> readChecked(const Target &target, QString *reason)
{
    const int fd = ::open(QFile::encodeName(target.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail(reason, systemError(errno));
        return std::nullopt;
    }
    struct stat st;
    QByteArray text;
    bool ok = ::fstat(fd, &st) == 0 && st.st_dev == target.st.st_dev && st.st_ino == target.st.st_ino;
    if (!ok)
        fail(reason, QCoreApplication::translate("ProfileFile", "The file changed while it was read."));
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = fail(reason, systemError(errno));
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, n);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return text;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Writes the new text beside the target and renames it over the target. Every
// write, the flush to the disk and the close are checked: a full disk or any
// other failure removes the temporary file and leaves the target untouched.
bool replace(const Target &target, const QByteArray &text, QString *reason)
{
    const QFileInfo info(target.path);
    const QString dir = info.absolutePath();
    // New files get the usual mode through the umask; replacements get the old one.
    const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : 0666;
    QString temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = dir + QLatin1Char('/') + info.fileName() + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate() % 0x1000000, 36);
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode);
        if (fd < 0 && errno != EEXIST)
            return fail(reason, systemError(errno));
    }
    if (fd < 0)
        return fail(reason, systemError(EEXIST));
    const QByteArray temporaryName = QFile::encodeName(temporary);

    auto abandon = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporaryName.constData());
        return fail(reason, systemError(error));
    };
    if (target.exists) {
        // Owner and group first: changing them clears the set-id bits the mode may hold.
        const struct stat &st = target.st;
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
            return abandon(errno);
        if (::fchmod(fd, st.st_mode & 07777) != 0)
            return abandon(errno);
    }
    if (!writeAll(fd, text) || ::fsync(fd) != 0)
        return abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);
    if (::rename(temporaryName.constData(), QFile::encodeName(target.path).constData()) != 0)
        return abandon(errno);
    // The rename itself reaches the disk with the directory.
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

QString setAsideName(const QString &path, int attempt)
{
    const QString base = path + QStringLiteral(".unreadable");
    return attempt == 0 ? base : base + QLatin1Char('.') + QString::number(attempt);
}

std::optional<QString> read(const QString &path, const QString &section, const QString &key)
{
    return readIn(readAll(path), section, key);
}

std::optional<QByteArray> contents(const QString &path)
{
    return readAll(path);
}

std::optional<QString> readIn(const std::optional<QByteArray> &text, const QString &section, const QString &key)
{
    if (!text)
        return std::nullopt;
    const auto value = valueIn(*text, section.toUtf8(), key.toUtf8());
    if (!value)
        return std::nullopt;
    return decode(*value);
}

bool write(const QString &path, const QString &section, const QString &key, const QString &value, QString *reason)
{
    const auto target = targetOf(path, reason);
    if (!target)
        return false;
    QByteArray before;
    if (target->exists) {
        // Replacing by rename would pass over a file marked read-only; honour the mark.
        if (markedReadOnly(target->st))
            return fail(reason, QCoreApplication::translate("ProfileFile", "The file is marked read-only."));
        if (::access(QFile::encodeName(target->path).constData(), W_OK) != 0)
            return fail(reason, systemError(errno));
        const auto text = readChecked(*target, reason);
        if (!text)
            return false;
        before = *text;
    }
    const auto after = withEntry(isParsable(before) ? before : QByteArray(), section.toUtf8(), key.toUtf8(),
                                 value.toUtf8());
    if (!after)
        return fail(reason,
                    QCoreApplication::translate("ProfileFile", "The value cannot be stored in the file as it is."));
    if (!isParsable(before)) {
        if (!setAside(target->path))
            return fail(reason,
                        QCoreApplication::translate("ProfileFile", "The unreadable file could not be kept aside."));
        qCInfo(lcSettings) << "set aside an unreadable" << target->path;
    }
    return replace(*target, *after, reason);
}

} // namespace ProfileFile
