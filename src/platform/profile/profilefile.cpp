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
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace ProfileFile {

namespace {

const QByteArray Utf8Signature("\xEF\xBB\xBF");

enum class Kind { Blank, Comment, Section, Entry, Other };

// One line of the file. Offsets are into the whole text; [start, end) is the
// line without its break, [end, next) the break itself (empty on a last line
// without one).
struct Line
{
    Kind kind = Kind::Other;
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    qsizetype nameStart = 0; // section name or key, blanks trimmed
    qsizetype nameEnd = 0;
    qsizetype valueStart = 0; // first byte after '='
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Names compare as the parser underneath compares them: ASCII letters without case.
bool sameName(const QByteArray &text, qsizetype from, qsizetype to, const QByteArray &name)
{
    if (to - from != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiLower(text[from + i]) != asciiLower(name[i]))
            return false;
    }
    return true;
}

void trimRange(const QByteArray &text, qsizetype &from, qsizetype &to)
{
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
}

void classify(const QByteArray &text, Line &line, qsizetype contentStart)
{
    qsizetype p = contentStart;
    while (p < line.end && isBlank(text[p]))
        ++p;
    if (p == line.end) {
        line.kind = Kind::Blank;
        return;
    }
    const char first = text[p];
    if (first == ';' || first == '#') {
        line.kind = Kind::Comment;
        return;
    }
    if (first == '[') {
        const qsizetype close = text.indexOf(']', p);
        if (close < 0 || close >= line.end)
            return;
        line.kind = Kind::Section;
        line.nameStart = p + 1;
        line.nameEnd = close;
        trimRange(text, line.nameStart, line.nameEnd);
        return;
    }
    const qsizetype equals = text.indexOf('=', p);
    if (equals < 0 || equals >= line.end || equals == p)
        return;
    line.kind = Kind::Entry;
    line.nameStart = p;
    line.nameEnd = equals;
    trimRange(text, line.nameStart, line.nameEnd);
    line.valueStart = equals + 1;
}

// Lines end in CR LF, LF or a lone CR, as the parser underneath reads them.
std::vector<Line> splitLines(const QByteArray &text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        Line line;
        line.start = start;
        qsizetype p = start;
        while (p < size && text[p] != '\n' && text[p] != '\r')
            ++p;
        line.end = p;
        if (p < size)
            p += (text[p] == '\r' && p + 1 < size && text[p + 1] == '\n') ? 2 : 1;
        line.next = p;
        const bool signature = start == 0 && text.startsWith(Utf8Signature);
        classify(text, line, signature ? qsizetype(Utf8Signature.size()) : start);
        lines.push_back(line);
        start = p;
    }
    return lines;
}

// New lines follow the file's own line ends; a new file gets the local ones.
QByteArray lineBreakOf(const std::vector<Line> &lines, const QByteArray &text)
{
    for (const Line &line : lines) {
        if (line.next > line.end)
            return text.mid(line.end, line.next - line.end);
    }
    return QByteArrayLiteral("\n");
}

bool hasAny(const QByteArray &text, const char *forbidden)
{
    for (const char *c = forbidden; *c; ++c) {
        if (text.contains(*c))
            return true;
    }
    return text.contains('\0');
}

bool storable(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    if (section.isEmpty() || section.trimmed() != section || hasAny(section, "\r\n]"))
        return false;
    if (key.isEmpty() || key.trimmed() != key || hasAny(key, "\r\n="))
        return false;
    if (key.startsWith(';') || key.startsWith('#') || key.startsWith('['))
        return false;
    return !hasAny(value, "\r\n");
}

struct Found
{
    int section = -1; // first header of the section
    int lastEntry = -1; // last key line under that first header
    int key = -1; // first line of the key in any header of the section
};

Found find(const std::vector<Line> &lines, const QByteArray &text, const QByteArray &section, const QByteArray &key)
{
    Found found;
    bool inSection = false;
    bool inFirst = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const Line &line = lines[size_t(i)];
        if (line.kind == Kind::Section) {
            inSection = sameName(text, line.nameStart, line.nameEnd, section);
            inFirst = inSection && found.section < 0;
            if (inFirst)
                found.section = i;
        } else if (line.kind == Kind::Entry && inSection) {
            if (sameName(text, line.nameStart, line.nameEnd, key)) {
                found.key = i;
                return found;
            }
            if (inFirst)
                found.lastEntry = i;
        }
    }
    return found;
}

using Ini = CSimpleIniA;

std::vector<QByteArray> valuesOf(const Ini &ini, const char *section, const char *key)
{
    Ini::TNamesDepend values;
    ini.GetAllValues(section, key, values);
    values.sort(Ini::Entry::LoadOrder());
    std::vector<QByteArray> out;
    for (const auto &v : values)
        out.emplace_back(v.pItem);
    return out;
}

bool isTarget(const char *section, const char *key, const QByteArray &tSection, const QByteArray &tKey)
{
    const QByteArray s(section);
    const QByteArray k(key);
    return sameName(s, 0, s.size(), tSection) && sameName(k, 0, k.size(), tKey);
}

// Every key of `before` other than the one written has the same values in
// `after`, nothing else was added, and the key reads back as written. Checked
// by an independent parser, so that a fault in the line editing can never
// reach the user's file.
bool onlyKeyChanged(const QByteArray &before, const QByteArray &after, const QByteArray &section, const QByteArray &key,
                    const QByteArray &value)
{
    Ini a(false, true, false);
    Ini b(false, true, false);
    if (a.LoadData(before.constData(), size_t(before.size())) < 0
        || b.LoadData(after.constData(), size_t(after.size())) < 0)
        return false;
    const char *written = b.GetValue(section.constData(), key.constData(), nullptr);
    if (!written || QByteArray(written) != value.trimmed())
        return false;

    auto sameKeys = [&](const Ini &from, const Ini &to, bool compareValues) {
        Ini::TNamesDepend sections;
        from.GetAllSections(sections);
        for (const auto &s : sections) {
            Ini::TNamesDepend keys;
            from.GetAllKeys(s.pItem, keys);
            // Only the written key may bring a section of its own.
            const bool newTarget = !compareValues && keys.size() == 1
                && isTarget(s.pItem, keys.front().pItem, section, key);
            if (to.GetSection(s.pItem) == nullptr && !newTarget)
                return false;
            for (const auto &k : keys) {
                const bool target = isTarget(s.pItem, k.pItem, section, key);
                if (target)
                    continue;
                auto mine = valuesOf(from, s.pItem, k.pItem);
                auto theirs = valuesOf(to, s.pItem, k.pItem);
                if (compareValues ? mine != theirs : theirs.empty())
                    return false;
            }
        }
        return true;
    };
    if (!sameKeys(a, b, true) || !sameKeys(b, a, false))
        return false;
    auto old = valuesOf(a, section.constData(), key.constData());
    auto now = valuesOf(b, section.constData(), key.constData());
    if (!old.empty())
        old.erase(old.begin());
    now.erase(now.begin());
    return old == now;
}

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

bool isParsable(const QByteArray &text)
{
    // A zero byte is what a binary file, a UTF-16 file or a file zeroed by a
    // crash of the file system has; nothing after it could be kept.
    return !text.contains('\0');
}

std::optional<QByteArray> valueIn(const QByteArray &text, const QByteArray &section, const QByteArray &key)
{
    if (!isParsable(text))
        return std::nullopt;
    const auto lines = splitLines(text);
    const Found found = find(lines, text, section, key);
    if (found.key < 0)
        return std::nullopt;
    const Line &line = lines[size_t(found.key)];
    return text.mid(line.valueStart, line.end - line.valueStart);
}

std::optional<QByteArray> withEntry(const QByteArray &text, const QByteArray &section, const QByteArray &key,
                                    const QByteArray &value)
{
    if (!isParsable(text) || !storable(section, key, value))
        return std::nullopt;
    const auto lines = splitLines(text);
    const QByteArray eol = lineBreakOf(lines, text);
    const Found found = find(lines, text, section, key);
    QByteArray out;

    if (found.key >= 0) {
        // Keep the line's own spelling, spacing and line end; only the value changes.
        const Line &line = lines[size_t(found.key)];
        qsizetype keep = line.valueStart;
        qsizetype p = keep;
        while (p < line.end && isBlank(text[p]))
            ++p;
        if (p < line.end)
            keep = p;
        out = text.left(keep) + value + text.mid(line.end);
    } else if (found.section >= 0) {
        const Line &anchor = lines[size_t(found.lastEntry >= 0 ? found.lastEntry : found.section)];
        const QByteArray entry = key + '=' + value + eol;
        if (anchor.next == anchor.end) // the file's last line, without a break
            out = text.left(anchor.end) + eol + entry + text.mid(anchor.end);
        else
            out = text.left(anchor.next) + entry + text.mid(anchor.next);
    } else {
        out = text;
        if (!lines.empty()) {
            if (lines.back().next == lines.back().end)
                out += eol;
            if (lines.back().kind != Kind::Blank)
                out += eol;
        }
        out += '[' + section + ']' + eol + key + '=' + value + eol;
    }
    if (!onlyKeyChanged(text, out, section, key, value))
        return std::nullopt;
    return out;
}

QString setAsideName(const QString &path, int attempt)
{
    const QString base = path + QStringLiteral(".unreadable");
    return attempt == 0 ? base : base + QLatin1Char('.') + QString::number(attempt);
}

std::optional<QString> read(const QString &path, const QString &section, const QString &key)
{
    const auto text = readAll(path);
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
