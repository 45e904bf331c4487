#pragma once

class QWidget;

// Puts a window into the band of windows that stay above all others, or takes
// it out, without moving, resizing, hiding or activating it.
void SetStaysOnTop(QWidget *window, bool on);
