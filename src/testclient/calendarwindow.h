#pragma once

class QString;

// Closes the calendar whose window caption is `title`, the way its window's
// Close command does; nothing happens when no calendar shows that caption.
// Where both are dates, the dates they mean are compared, not their texts.
void CloseCalendarWindow(const QString &title);
