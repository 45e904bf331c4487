#pragma once

#include "platform/widgets3d/vbcolor.h"

#include <QString>

// The looks a day cell can take; an empty tag leaves the cell's frame as it is.
struct CellLook
{
    quint32 back;
    quint32 fore;
    bool bold;
    QString tag;

    friend bool operator==(const CellLook &a, const CellLook &b)
    {
        return a.back == b.back && a.fore == b.fore && a.bold == b.bold && a.tag == b.tag;
    }
    friend bool operator!=(const CellLook &a, const CellLook &b) { return !(a == b); }
};

namespace CellLooks {

[[nodiscard]] CellLook normal();
[[nodiscard]] CellLook selected();
[[nodiscard]] CellLook datedHoliday();
[[nodiscard]] CellLook recurringHoliday();
[[nodiscard]] CellLook weekNumber();

} // namespace CellLooks
