#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Files of other programs are read as UTF-8; these say where one is not.
namespace Utf8Text {

// 3 when the bytes start with the UTF-8 byte order mark that spreadsheets write, else 0.
[[nodiscard]] qsizetype BomLength(QByteArrayView bytes);

struct Fault
{
    // 1-based, counted from the line the bytes start on.
    int line = 0;
    // A NUL byte, the mark of a binary file, rather than a sequence that is not UTF-8.
    bool nul = false;
};

// The first byte that is not part of UTF-8 text (a malformed or overlong
// sequence, a surrogate, a NUL byte); nothing when all is.
[[nodiscard]] std::optional<Fault> FirstFault(QByteArrayView bytes, int firstLine = 1);

// What a user reads about the fault's line.
[[nodiscard]] QString FaultText(const Fault &fault);

} // namespace Utf8Text
