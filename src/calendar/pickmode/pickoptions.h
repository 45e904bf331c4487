#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The date picker for shell scripts: `OrvClndr --pick [--date DATE]
// [--format FORMAT] [--title TEXT] [--text TEXT] [--position X,Y]
// [--timeout SECONDS] [--working-day] [--day N] [--month N] [--year N] [--ok-label TEXT]
// [--cancel-label TEXT]` prints the accepted date and exits 0, or exits 1 when
// the user cancels. These rules need no window.
namespace PickOptions {

constexpr int ExitAccepted = 0;
constexpr int ExitCancelled = 1;
constexpr int ExitUsage = 2;
// The date was picked but could not be written out (a full disk, a closed pipe).
constexpr int ExitOutputFailed = 3;
// Nobody answered within --timeout, as zenity reports it.
constexpr int ExitTimeout = 5;

// The longest --timeout, so that it fits a timer in milliseconds.
constexpr int MaxTimeoutSeconds = 2147483;

inline const QString DefaultFormat = QStringLiteral("%Y-%m-%d");

struct Request
{
    bool pick = false;
    QDate start; // invalid: today
    QString format = DefaultFormat;
    QString title; // empty: the calendar's own caption
    QString text; // the prompt above the grid; empty: none
    std::optional<QPoint> position; // the frame's top-left corner; none: centred on the pointer's screen
    int timeoutSeconds = 0; // 0: no time limit
    bool workingDay = false; // only working days are accepted
    // Captions of the OK and Cancel buttons below the grid; the buttons are there
    // when either is given, the other with its own caption.
    QString okLabel;
    QString cancelLabel;
    QString error; // set when the arguments cannot be used
};

// Reads the pick options out of the program's arguments (argv[0] first, the
// toolkit's own options already taken out). Without --pick any of them is a
// usage error too, as it would otherwise be ignored.
// --day, --month and --year set those parts of --date's day, or of `today`, as
// zenity's do.
[[nodiscard]] Request parse(const QStringList &arguments, const QDate &today);
[[nodiscard]] Request parse(const QStringList &arguments);

// --date's text: the forms the date link reads (the locale's short date, ISO,
// month names), and beside them 3/15/2027 (month first) and 15.03.2027 (day first).
[[nodiscard]] std::optional<QDate> readDate(const QString &text);

// The date in strftime's notation, so that %Y-%m-%d gives ISO in every locale.
// %Y, %F and %G always write four-digit years (0999, not 999), as ISO 8601 has them.
[[nodiscard]] QString formatDate(const QDate &date, const QString &format);

// Where the picker's frame goes on a screen's available area (all in pixels):
// centred, or at the position asked; either way kept inside the area where it fits.
[[nodiscard]] QPoint placeFrame(const QSize &frame, const QRect &screen, const std::optional<QPoint> &position);

} // namespace PickOptions
