#pragma once

#include <QDate>
#include <QString>

#include <functional>

// Shared helpers of the test programs.
namespace TestSupport {

// Fresh program-wide state, a pinned "today" and an empty directory of its own as AppPath.
void resetProgram(const QDate &today = QDate(1994, 6, 1));

// A fresh copy of a program built beside the tests (OrvClndr, OrvClTst), in a
// directory of its own, so that its settings file is its own too.
[[nodiscard]] QString programPath(const QString &name);

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

} // namespace TestSupport
