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
// From one look to another: sets only what differs between the two.
void ApplyLookChange(QLabel *cell, const CellLook &from, const CellLook &to);
// The cell shows the holiday colours (dated or recurring); what a user sees, for tests.
[[nodiscard]] bool HasHolidayColours(const QLabel *cell);
