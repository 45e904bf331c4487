#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

// Shared helpers of the test programs.
namespace TestSupport {

// Fresh program-wide state, a pinned "today" and an empty directory of its own as
// AppPath and DatabasePath.
void resetProgram(const QDate &today = QDate(1994, 6, 1));

// A fresh copy of a program built beside the tests (OrvClndr, OrvClTst), in a
// directory of its own, so that its settings file is its own too.
[[nodiscard]] QString programPath(const QString &name);

// A file's bytes, or "<missing>" when it cannot be read.
[[nodiscard]] QByteArray contentOf(const QString &path);
// Replaces a file's bytes; the test fails when the file cannot be written.
void store(const QString &path, const QByteArray &bytes);

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

// How long a program a test starts may take to show its first window or claim
// its link: enough for a loaded 2-core machine under the sanitizers. A bound
// only limits how long a failing test hangs.
inline constexpr int ProgramStartMs = 120000;

} // namespace TestSupport
