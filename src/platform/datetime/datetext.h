#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// Date and time texts as the user's locale writes them. The short date always
// carries a four-digit year so that every text written reads back as the same date.
namespace DateText {

constexpr int FirstYear = 100;
constexpr int LastYear = 9999;

[[nodiscard]] bool inRange(const QDate &date);

// A valid date of the years 0 to 9999 as ISO 8601 digits, "yyyy-MM-dd", or
// "yyyyMMdd" when separator is '\0', appended to out; false (nothing appended)
// for any other date. For files and tables written a row at a time.
bool appendIsoDigits(const QDate &date, QByteArray &out, char separator = '-');
// The same digits of a year 0 to 9999, month and day, unchecked, written at
// `at` (8 or 10 chars); returns the end of what it wrote.
char *writeIsoDigits(char *at, int year, int month, int day, char separator = '-');

// The locale's short date format with its year widened to four digits.
[[nodiscard]] QString shortDateFormat(const QLocale &locale = QLocale());
[[nodiscard]] QString shortDate(const QDate &date, const QLocale &locale = QLocale());
// The locale's time with seconds and without a time zone.
[[nodiscard]] QString longTime(const QTime &time, const QLocale &locale = QLocale());
// Month and weekday names as they stand alone (a heading, a column), not the
// forms a language uses inside a date (Finnish "marraskuu", not "marraskuuta").
[[nodiscard]] QString monthName(const QDate &date, const QLocale &locale = QLocale());
[[nodiscard]] QString weekdayName(const QDate &date, const QLocale &locale = QLocale());
[[nodiscard]] QString year(const QDate &date);

// Reads a date written by a person or another program: the short form (with a
// two- or four-digit year; 00-29 are 2000s, 30-99 1900s), ISO 8601 and the
// locale's month-name forms. Impossible or out-of-range dates give nothing.
[[nodiscard]] std::optional<QDate> parse(const QString &text, const QLocale &locale = QLocale());

} // namespace DateText
