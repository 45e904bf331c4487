#pragma once

// The design's small fonts (day numbers, weekday headings, the message box and
// the About box) were chosen beside a desktop font of 8.25 points. A larger
// desktop font makes them larger in proportion; at 8.25 points or less they
// keep the design's size, so that the design's windows stay exact.
inline constexpr double DesignDesktopPoints = 8.25;

[[nodiscard]] double DesignPointSize(double designPoints);
