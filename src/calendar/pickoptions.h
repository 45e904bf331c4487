#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The date picker for shell scripts: `OrvClndr --pick [--date DATE]
// [--format FORMAT] [--title TEXT]` prints the accepted date and exits 0, or
// exits 1 when the user cancels. These rules need no window.
namespace PickOptions {

constexpr int ExitAccepted = 0;
constexpr int ExitCancelled = 1;
constexpr int ExitUsage = 2;

inline const QString DefaultFormat = QStringLiteral("%Y-%m-%d");

struct Request
{
    bool pick = false;
    QDate start; // invalid: today
    QString format = DefaultFormat;
    QString title; // empty: the calendar's own caption
    QString error; // set when the arguments cannot be used
};

// Reads the pick options out of the program's arguments (argv[0] first).
// Without --pick the request says so and nothing else is checked.
[[nodiscard]] Request parse(const QStringList &arguments);

// The date in strftime's notation, so that %Y-%m-%d gives ISO in every locale.
[[nodiscard]] QString formatDate(const QDate &date, const QString &format);

} // namespace PickOptions
