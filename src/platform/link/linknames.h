#pragma once

#include <QString>

// The calendar's link on the session bus; the one place both sides take the names from.
namespace LinkNames {

inline const QString Application = QStringLiteral("OrvClndr");
inline const QString Topic = QStringLiteral("FormCalendar");
inline const QString Service = QStringLiteral("org.orvan.OrvClndr");
inline const QString ObjectPath = QStringLiteral("/FormCalendar");
inline const QString Interface = QStringLiteral("org.orvan.OrvClndr.FormCalendar");
inline const QString DateItem = QStringLiteral("TextLinkCalendar");
inline const QString StatusItem = QStringLiteral("TextLinkStatus");
inline const QString CaptionProperty = QStringLiteral("Caption");
// The answer to a poke or an activation while the calendar is ending.
inline const QString EndingError = QStringLiteral("org.orvan.OrvClndr.Error.Ending");
// No date text is longer; a longer poke is refused rather than stored and announced.
constexpr int MaxDateTextLength = 256;

// Maps the classic application and topic names onto bus name and object path.
[[nodiscard]] inline QString serviceFor(const QString &application)
{
    return QStringLiteral("org.orvan.") + application;
}
[[nodiscard]] inline QString pathFor(const QString &topic)
{
    return QLatin1Char('/') + topic;
}

} // namespace LinkNames
