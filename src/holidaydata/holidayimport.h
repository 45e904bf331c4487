#pragma once

#include "holidaydata/holiday.h"

#include <QSet>
#include <QString>

#include <vector>

// Which holidays of a file (or of a country) are new. A holiday is already
// there when one with the same description, recurrence and day-off flag is, on
// the same date, or for a recurring one on the same month and day (in any
// year), so that adding the same file or country twice adds nothing the
// second time.

[[nodiscard]] QString DuplicateKey(const QString &description, const std::optional<QDate> &date, bool recurring,
                                   bool dayOff);
[[nodiscard]] QString DuplicateKey(const Holiday &holiday);

struct ImportPlan
{
    // In the order they came, each once.
    std::vector<Holiday> toAdd;
    int alreadyThere = 0;
};

// present: the keys of the table's holidays.
[[nodiscard]] ImportPlan PlanImport(const QSet<QString> &present, const std::vector<Holiday> &incoming);
