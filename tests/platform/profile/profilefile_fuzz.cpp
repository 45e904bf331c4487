#include "platform/profile/profilefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// The settings layer reads and rewrites files a user may have edited by hand,
// with any bytes in them. For any file and any key: no crash, a write keeps
// every line it was not about, and the written key reads back; a write that is
// refused leaves the file as it was.
namespace {

// An input is "section \x01 key \x01 value \x01 file", or only a file's bytes
// (then the calendar's first key is written).
struct Case
{
    QByteArray section = "Calendar";
    QByteArray key = "Left";
    QByteArray value = "1230";
    QByteArray text;
};

Case caseOf(const QByteArray &input)
{
    Case c;
    const QList<QByteArray> parts = input.split('\x01');
    if (parts.size() < 4) {
        c.text = input;
        return c;
    }
    c.section = parts[0];
    c.key = parts[1];
    c.value = parts[2];
    c.text = input.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3);
    return c;
}

std::vector<QByteArray> linesOf(const QByteArray &text)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i > start)
                lines.push_back(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

bool isSubsequence(const std::vector<QByteArray> &part, const std::vector<QByteArray> &whole, size_t skip)
{
    size_t at = 0;
    for (size_t i = 0; i < part.size(); ++i) {
        if (i == skip)
            continue;
        while (at < whole.size() && whole[at] != part[i])
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

// Every line of `before` is still in `after`, in order, but for the one line
// of the key when `oneChanged`.
bool keepsLines(const QByteArray &before, const QByteArray &after, bool oneChanged)
{
    const auto old = linesOf(before);
    const auto now = linesOf(after);
    if (isSubsequence(old, now, old.size()))
        return true;
    for (size_t skip = 0; oneChanged && skip < old.size(); ++skip) {
        if (isSubsequence(old, now, skip))
            return true;
    }
    return false;
}

bool readsBackAs(const std::optional<QByteArray> &raw, const QByteArray &value)
{
    if (!raw || !raw->endsWith(value))
        return false;
    for (qsizetype i = 0; i < raw->size() - value.size(); ++i) {
        if ((*raw)[i] != ' ' && (*raw)[i] != '\t')
            return false;
    }
    return true;
}

void fails(int line)
{
    std::fprintf(stderr, "profilefile_fuzz: check at line %d failed\n", line);
    std::abort();
}
#define check(condition) ((condition) ? void() : fails(__LINE__))

QString scratchDirectory()
{
    // A write flushes to the disk; in memory that costs nothing.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = QDir(QStringLiteral("/dev/shm")).exists()
            ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/orv-profile-fuzz-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
        return d;
    }();
    return dir->path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Case c = caseOf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const bool hadKey = ProfileFile::valueIn(c.text, c.section, c.key).has_value();

    const auto out = ProfileFile::withEntry(c.text, c.section, c.key, c.value);
    if (out) {
        check(ProfileFile::isParsable(*out));
        check(readsBackAs(ProfileFile::valueIn(*out, c.section, c.key), c.value));
        check(keepsLines(c.text, *out, hadKey));
    }

    // The same through a file, as the calendar writes it.
    const QString dir = scratchDirectory();
    const QString path = dir + QStringLiteral("/orvuser.ini");
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(c.text) == c.text.size());
    }
    const QString section = QString::fromUtf8(c.section);
    const QString key = QString::fromUtf8(c.key);
    const QString value = QString::fromUtf8(c.value);
    // Names that are no UTF-8 reach the file as the text converted them to.
    const bool fileHadKey = ProfileFile::valueIn(c.text, section.toUtf8(), key.toUtf8()).has_value();
    const bool written = ProfileFile::write(path, section, key, value);
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    if (written) {
        const auto back = ProfileFile::read(path, section, key);
        check(back && back->endsWith(value) && back->left(back->size() - value.size()).trimmed().isEmpty());
        if (ProfileFile::isParsable(c.text))
            check(keepsLines(c.text, after, fileHadKey));
        else
            check(QFile::exists(ProfileFile::setAsideName(path, 0)));
    } else if (ProfileFile::isParsable(c.text)) {
        check(after == c.text);
    }
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir + QLatin1Char('/') + name);
    return 0;
}
