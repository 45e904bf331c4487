#include "platform/files/safeoutput.h"

#include "platform/files/filesafety.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSafety {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Into the file that was looked at, not one put in its place since: that one is
// neither truncated nor written.
OutputResult writeInto(const QString &path, const struct stat &checked, const OutputProducer &produce,
                       bool append = false)
{
    // Without O_NONBLOCK a pipe that nobody reads would hold the program for ever.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0));
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(checked.st_mode))
            return {QCoreApplication::translate("FileSafety", "no program reads from the pipe")};
        return {systemError(errno)};
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino) {
        ::close(fd);
        return {QCoreApplication::translate("FileSafety", "another file took its place while it was opened")};
    }
    bool ok = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    if (ok && S_ISREG(opened.st_mode) && !append)
        ok = ::ftruncate(fd, 0) == 0;
    int error = ok ? 0 : errno;
    bool produced = true;
    if (ok) {
        produced = produce([&](const QByteArray &piece) {
            ok = writeAll(fd, piece);
            error = ok ? 0 : errno;
            return ok;
        });
    }
    // A regular file's late errors (a full disk, a network file system) show here.
    if (ok && produced && S_ISREG(opened.st_mode) && ::fdatasync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok && produced) {
        ok = false;
        error = errno;
    }
    return {ok ? QString() : systemError(error), produced || !ok};
}

// A new file, or a regular file replaced whole: a temporary file beside it,
// renamed over it once everything is written.
OutputResult replace(const QString &path, const struct stat *existing, const OutputProducer &produce)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {file.errorString()};
    // The new file is the old one's: its owner, group and permission bits (no
    // set-id bits, which have no place on a file of text).
    if (existing) {
        const bool sameOwner = existing->st_uid == ::geteuid() && existing->st_gid == ::getegid();
        if ((!sameOwner && ::fchown(file.handle(), existing->st_uid, existing->st_gid) != 0)
            || ::fchmod(file.handle(), existing->st_mode & 0777) != 0) {
            const int error = errno;
            file.cancelWriting();
            return {systemError(error)};
        }
    }
    int error = 0;
    bool failed = false;
    const bool produced = produce([&](const QByteArray &piece) {
        errno = 0;
        failed = file.write(piece) != piece.size();
        error = errno;
        return !failed;
    });
    if (!produced && !failed) {
        file.cancelWriting();
        return {QString(), false};
    }
    if (!failed) {
        errno = 0;
        failed = !file.flush();
        error = errno;
    }
    if (failed || !file.commit()) {
        // Qt's text for a failed write is "Unknown error"; the system's says why.
        const QString why = error != 0 ? systemError(error) : file.errorString();
        file.cancelWriting();
        return {why};
    }
    return {};
}

// Whether a file of that folder may be renamed over by this user.
bool mayReplaceIn(const QString &folder, const struct stat &file)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || ::access(name.constData(), W_OK | X_OK) != 0)
        return false;
    // In a folder with the sticky bit (/tmp) only the file's owner, the folder's and root may.
    const uid_t user = ::geteuid();
    return !(st.st_mode & S_ISVTX) || file.st_uid == user || st.st_uid == user || user == 0;
}

OutputResult writeRegular(const QString &path, const struct stat &st, const OutputProducer &produce)
{
    // Only root can give the new file another user's ownership.
    const bool mayOwn = st.st_uid == ::geteuid() || ::geteuid() == 0;
    if (mayOwn && mayReplaceIn(QFileInfo(path).absolutePath(), st))
        return replace(path, &st, produce);
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return {systemError(errno)};
    return writeInto(path, st, produce);
}

} // namespace

OutputResult writeOutputFile(const QString &path, const OutputProducer &produce)
{
    const auto itIs = [](LinkProblem problem) {
        return OutputResult{QCoreApplication::translate("FileSafety", "it is %1").arg(describe(problem))};
    };
    const LinkEnd end = followLinks(path);
    if (end.problem != LinkProblem::None)
        return itIs(end.problem);
    if (!end.exists)
        return end.followed ? itIs(LinkProblem::Dangling) : replace(end.path, nullptr, produce);
    const struct stat &st = end.status;
    if (end.descriptor)
        return writeInto(end.path, st, produce, true);
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
        return writeInto(end.path, st, produce);
    if (S_ISDIR(st.st_mode))
        return {QCoreApplication::translate("FileSafety", "it is a folder")};
    if (!S_ISREG(st.st_mode))
        return {QCoreApplication::translate("FileSafety", "only files, pipes and character devices are written to")};
    if (end.followed && st.st_uid != ::geteuid())
        return itIs(LinkProblem::FileOfAnotherUser);
    return writeRegular(end.path, st, produce);
}

QString writeOutputFile(const QString &path, const QByteArray &bytes)
{
    return writeOutputFile(path,
                           [&bytes](const std::function<bool(const QByteArray &)> &write) { return write(bytes); })
        .why;
}

} // namespace FileSafety
