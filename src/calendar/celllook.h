#pragma once

#include "platform/widgets3d/vbcolor.h"

#include <QString>

class QLabel;

// The looks a day cell can take; an empty tag leaves the cell's frame as it is.
struct CellLook
{
    quint32 back;
    quint32 fore;
    bool bold;
    QString tag;
};

namespace CellLooks {

[[nodiscard]] CellLook normal();
[[nodiscard]] CellLook selected();
[[nodiscard]] CellLook datedHoliday();
[[nodiscard]] CellLook recurringHoliday();

} // namespace CellLooks

void ApplyLook(QLabel *cell, const CellLook &look);
// The cell shows the holiday colours (dated or recurring).
[[nodiscard]] bool HasHolidayColours(const QLabel *cell);
