#pragma once

#include <QString>

#include <optional>

class QDate;

// The rules a holiday from a file meets before it is stored.
namespace DescriptionText {

// As long as the schedule's description field takes.
constexpr int MaxLength = 255;

// The description as stored: line breaks and tabs as one blank, trimmed, and
// cut at MaxLength (never inside a character made of two UTF-16 units). Text
// with any other control character is refused: why says so.
[[nodiscard]] std::optional<QString> Clean(const QString &text, QString *why);

// Whether the calendar can show the date (the years 100 to 9999).
[[nodiscard]] bool UsableDate(const QDate &date);
// Why a real date that UsableDate refuses cannot be taken.
[[nodiscard]] QString OutOfRangeText(const QDate &date);

} // namespace DescriptionText
