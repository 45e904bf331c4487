#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Private profile (INI) files with the rules a hand-edited Windows file relies on:
// section and key names match without regard to letter case, a missing file,
// section or key reads as nothing, and a write changes only the one line it is
// about, keeping every other line, comment, blank line and line ending as it was.
namespace ProfileFile {

// The text after the '=' of the key, exactly as stored (surrounding blanks
// included, line break excluded); nothing when the file cannot be read or
// parsed, or has no such section or key. Duplicates: the first one in the file wins.
[[nodiscard]] std::optional<QString> read(const QString &path, const QString &section, const QString &key);
// The same in two steps, for a reader of many keys that reads the file once:
// its bytes (nothing when it cannot be read), then any key of them as read() would give it.
[[nodiscard]] std::optional<QByteArray> contents(const QString &path);
[[nodiscard]] std::optional<QString> readIn(const std::optional<QByteArray> &text, const QString &section,
                                            const QString &key);

// Writes one key, creating the file or the section when needed, and replaces
// the file atomically (temporary file in the same directory, every byte and the
// flush checked, then rename), so that a crash or a full disk leaves the old
// file as it was. The replacement keeps the file's mode, owner and group. A
// file that cannot be parsed is first renamed aside (see setAsideName) and a
// fresh one written.
// Fails, leaving the file as it was, when the file or its directory cannot be
// written, the file is marked read-only (no write permission bit for the user,
// root included), the file cannot be read, or the value would not read back as
// written (line breaks, a ']' in a section name, a '=' in a key). A symbolic
// link is written through only by the rule of FileSafety::linkProblem (links of
// this user in folders no one else can write, to an existing regular file of this
// user); any other link fails. reason, when given, receives why.
[[nodiscard]] bool write(const QString &path, const QString &section, const QString &key, const QString &value,
                         QString *reason = nullptr);

// The pure parts of the above, on a file's bytes.
[[nodiscard]] bool isParsable(const QByteArray &text);
[[nodiscard]] std::optional<QByteArray> valueIn(const QByteArray &text, const QByteArray &section,
                                                const QByteArray &key);
// The text with the key set; nothing when the value cannot be stored safely.
[[nodiscard]] std::optional<QByteArray> withEntry(const QByteArray &text, const QByteArray &section,
                                                  const QByteArray &key, const QByteArray &value);

// Where an unparsable file at path is kept: path + ".unreadable", then ".unreadable.1", ...
[[nodiscard]] QString setAsideName(const QString &path, int attempt);

} // namespace ProfileFile
