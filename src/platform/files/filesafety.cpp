/*
 * Resolves symbolic links one hop at a time, so that each link's owner and folder can be checked
 * before its target is used. followLinks does the walk and reports where it ended; linkProblem
 * adds the demands on the file at the end, and describe puts a problem into words. identityOf
 * leaves the following to the kernel and checks no owners. Results hold for the moment of the
 * call, which is why writeInto in safeoutput.cpp compares device and inode again after opening.
 */
#include "platform/files/filesafety.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace FileSafety {

namespace {

// The kernel's own limit on links followed in one name.
constexpr int MaxLinks = 40;

// A folder only this user (or root, whom every user trusts) can write.
bool folderIsPrivate(const QString &folder)
{
    struct stat st;
    // stat rather than lstat: if the folder's name is itself a link, the folder it leads to
    // counts. A folder that cannot be examined is not private.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return false;
    // Mode 0755 passes and 0775 does not; the sticky bit makes no difference, so a folder with
    // mode 1777 is refused too.
    return !(st.st_mode & (S_IWGRP | S_IWOTH));
}

// /proc/PID/fd/N (and /proc/self/fd/N): a descriptor of a process, not a file.
bool namesDescriptor(const QString &path)
{
    // "/proc/self/fd/1" splits into five parts, the first empty because of the leading slash.
    const QStringList parts = path.split(QLatin1Char('/'));
    bool number = false;
    return parts.size() == 5 && parts[0].isEmpty() && parts[1] == QLatin1String("proc") && !parts[2].isEmpty()
        && parts[3] == QLatin1String("fd") && (parts[4].toUInt(&number), number);
}

} // namespace

LinkEnd followLinks(const QString &path)
{
    LinkEnd end;
    // Made absolute without resolving links, since the loop must see every link itself.
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0;; ++hops) {
        end.path = current;
        struct stat st;
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0) {
            // A missing name is no problem here: exists stays false, and followed tells a dangling
            // link from a plain new name.
            if (errno != ENOENT)
                end.problem = LinkProblem::Unreadable;
            return end;
        }
        if (!S_ISLNK(st.st_mode)) {
            end.exists = true;
            end.status = st;
            return end;
        }
        end.followed = true;
        // Tested before readlink, so that end.path keeps the descriptor's name instead of the file
        // beneath it.
        if (namesDescriptor(current)) {
            end.descriptor = true;
            end.exists = ::stat(QFile::encodeName(current).constData(), &end.status) == 0;
            if (!end.exists)
                end.problem = LinkProblem::Unreadable;
            return end;
        }
        // Hops count from 0, so 40 links are followed and the 41st is refused.
        if (hops >= MaxLinks) {
            end.problem = LinkProblem::TooManyLinks;
            return end;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            end.problem = LinkProblem::LinkOfAnotherUser;
            return end;
        }
        const QString folder = QFileInfo(current).absolutePath();
        if (!folderIsPrivate(folder)) {
            end.problem = LinkProblem::FolderOthersCanWrite;
            return end;
        }
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(QFile::encodeName(current).constData(), buffer, sizeof buffer);
        // readlink cuts a long target short without an error, so a full buffer is treated as
        // unreadable.
        if (length <= 0 || size_t(length) >= sizeof buffer) {
            end.problem = LinkProblem::Unreadable;
            return end;
        }
        // A relative link is read from its own folder, by the kernel's rules rather than by cleaning the text.
        const QString text = QFile::decodeName(QByteArray(buffer, int(length)));
        // A link /a/b to "../c" becomes "/a/../c"; were /a a link, dropping the ".." as text would
        // name a different place.
        const QString next = text.startsWith(QLatin1Char('/')) ? text : folder + QLatin1Char('/') + text;
        // The kernel's own links (/proc/self/fd/1 to "pipe:[...]") name no path: the end is what they open.
        if (struct stat target; ::lstat(QFile::encodeName(next).constData(), &target) != 0 && errno == ENOENT
            && ::stat(QFile::encodeName(current).constData(), &target) == 0) {
            // end.path still names the link, which can be opened although its text cannot. An
            // ordinary dangling link fails the stat above and ends in the next round.
            end.exists = true;
            end.status = target;
            return end;
        }
        current = next;
    }
}

LinkProblem linkProblem(const QString &path)
{
    const LinkEnd end = followLinks(path);
    if (!end.followed || end.problem != LinkProblem::None)
        return end.problem;
    if (!end.exists)
        return LinkProblem::Dangling;
    if (!S_ISREG(end.status.st_mode))
        return LinkProblem::NotAFile;
    // Stricter than for the links: a file of root's is accepted only when the program runs as
    // root.
    return end.status.st_uid == ::geteuid() ? LinkProblem::None : LinkProblem::FileOfAnotherUser;
}

QString describe(LinkProblem problem)
{
    switch (problem) {
    case LinkProblem::None:
        return QString();
    case LinkProblem::LinkOfAnotherUser:
        return QCoreApplication::translate("FileSafety", "a symbolic link that belongs to another user");
    case LinkProblem::FolderOthersCanWrite:
        return QCoreApplication::translate("FileSafety", "a symbolic link in a folder that other users can write");
    case LinkProblem::Dangling:
        return QCoreApplication::translate("FileSafety", "a symbolic link to nothing");
    case LinkProblem::NotAFile:
        return QCoreApplication::translate("FileSafety", "a symbolic link to something that is not a file");
    case LinkProblem::FileOfAnotherUser:
        return QCoreApplication::translate("FileSafety", "a symbolic link to a file of another user");
    case LinkProblem::TooManyLinks:
        return QCoreApplication::translate("FileSafety", "a symbolic link in a loop or a chain of too many links");
    case LinkProblem::Unreadable:
        return QCoreApplication::translate("FileSafety", "a symbolic link that cannot be read");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

std::optional<Identity> identityOf(const QString &path)
{
    struct stat st;
    // Follows links, so a link and its target get the same identity. Any failure gives nothing,
    // not just a missing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

} // namespace FileSafety
