#pragma once

// What a screen reader is told of the message box beyond Qt's own: the box is
// an alert, read as it opens, and its icon a picture named for what it means.
void InstallDialogAccessibility();
