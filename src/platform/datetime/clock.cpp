/*
 * Passes on the system clock, except that a pinned date, shared process-wide, replaces today's.
 */
#include "platform/datetime/clock.h"

namespace Clock {
namespace {
std::optional<QDate> pinnedToday;
}

QDate today()
{
    return pinnedToday ? *pinnedToday : QDate::currentDate();
}

QTime now()
{
    return QTime::currentTime();
}

void setToday(std::optional<QDate> pinned)
{
    pinnedToday = pinned;
}

} // namespace Clock
