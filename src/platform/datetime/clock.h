#pragma once

#include <QDate>
#include <QTime>

#include <optional>

// Today's date and the time of day; tests may pin today.
namespace Clock {

[[nodiscard]] QDate today();
[[nodiscard]] QTime now();
void setToday(std::optional<QDate> pinned);

} // namespace Clock
