#pragma once

#include <QByteArray>
#include <QString>

namespace FileSafety {

// Writes bytes to the file a user named for output (an export). A regular file
// is replaced whole or not at all, keeping its owner and mode; one that may be
// written but not replaced (its folder is not the user's to write) is written in
// place. A pipe or a character device (/dev/null, a terminal) is written into,
// never replaced; anything else is refused. Links are followed only by the rule
// of linkProblem. Empty when written, else why not, in words that follow
// "... cannot be written: ".
[[nodiscard]] QString writeOutputFile(const QString &path, const QByteArray &bytes);

} // namespace FileSafety
