#pragma once

// Screen readers see the month grid as a table of named, selectable day cells
// that follows the highlight, and the header's buttons and panels by name,
// each with the actions a mouse user has.
void InstallCalendarAccessibility();

class FormCalendar;
// Tells assistive technology that the highlight moved to another day.
void AnnounceSelectedDay(FormCalendar *calendar);
// Tells screen readers that the highlighted day has the focus, as when the
// calendar takes the focus back from a dialog.
void AnnounceFocusedDay(FormCalendar *calendar);
