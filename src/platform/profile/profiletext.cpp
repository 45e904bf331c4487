// The profile file's text: its lines read as the parser underneath reads them,
// a value found, and one key set with every other line kept as it was.

#include "platform/profile/profilefile.h"

#include <vector>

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
} // namespace ProfileFile
