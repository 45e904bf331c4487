#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace FileSafety {

// Hands the output its pieces, one call of `write` each, and answers whether it
// made them all; `write` answers false once a piece could not be written.
using OutputProducer = std::function<bool(const std::function<bool(const QByteArray &)> &write)>;

struct OutputResult
{
    // Empty when every piece was written, else why not, in words that follow
    // "... cannot be written: ".
    QString why;
    // False when the producer stopped on its own (its own failure, which it tells).
    bool produced = true;
    [[nodiscard]] bool ok() const { return produced && why.isEmpty(); }
};

// Writes to the file a user named for output (an export). A regular file is
// replaced whole or not at all, keeping its owner and mode; one that may be
// written but not replaced (its folder is not the user's to write) is written in
// place. A pipe or a character device (/dev/null, a terminal) is written into,
// never replaced; anything else is refused. Links are followed only by the rule
// of linkProblem.
[[nodiscard]] OutputResult writeOutputFile(const QString &path, const OutputProducer &produce);
// The same for bytes at hand: empty when written, else why not.
[[nodiscard]] QString writeOutputFile(const QString &path, const QByteArray &bytes);

} // namespace FileSafety
