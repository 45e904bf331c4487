#pragma once

#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// Which files the programs may change through a name they were given.
namespace FileSafety {

enum class LinkProblem {
    None,
    LinkOfAnotherUser,
    FolderOthersCanWrite,
    Dangling,
    NotAFile,
    FileOfAnotherUser,
    TooManyLinks,
    Unreadable,
};

// Whether a symbolic link at path may be followed to change the file it names:
// every link on the way belongs to the user the program runs as (or to root) and
// lies in a folder that no other user can write, and the file at the end is an
// existing regular file of that user. Root is held to the same rule, so that a
// link laid by another user never leads a program run by root into a file of root's.
// None also when path is no link at all (or does not exist).
[[nodiscard]] LinkProblem linkProblem(const QString &path);

// Where path leads when its links are followed by that rule, whatever the file
// at the end is (a device or a pipe is written into, not replaced).
struct LinkEnd
{
    LinkProblem problem = LinkProblem::None; // of the links on the way only
    bool followed = false; // path was a link
    QString path; // the file at the end, named without links where the kernel allows
    bool exists = false;
    struct stat status = {}; // of that file, when it exists
    // The path names a descriptor the program holds open (/dev/stdout,
    // /proc/self/fd/1): what is written goes after what is there, as to the
    // descriptor itself, and the file under it is never replaced or emptied.
    bool descriptor = false;
};
[[nodiscard]] LinkEnd followLinks(const QString &path);

// The problem in words that follow "The file is " or "it is ": "a symbolic link
// that belongs to another user".
[[nodiscard]] QString describe(LinkProblem problem);

// The file a name stands for, links followed; two names with the same identity
// are the same file.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const Identity &other) const { return !(*this == other); }
};
// Nothing when there is no such file.
[[nodiscard]] std::optional<Identity> identityOf(const QString &path);

} // namespace FileSafety
