#pragma once

#include <QByteArray>

#include <optional>

// Files of other programs are read as UTF-8; these say where one is not.
namespace Utf8Text {

// 3 when the bytes start with the UTF-8 byte order mark that spreadsheets write, else 0.
[[nodiscard]] qsizetype BomLength(const QByteArray &bytes);

// The 1-based line of the first byte that is not part of UTF-8 text (a
// malformed or overlong sequence, a surrogate, a NUL byte); nothing when all is.
[[nodiscard]] std::optional<int> FirstInvalidLine(const QByteArray &bytes);

} // namespace Utf8Text
