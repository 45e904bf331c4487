#include "holidaydata/holidayimport.h"

QString DuplicateKey(const QString &description, const std::optional<QDate> &date, bool recurring, bool dayOff)
{
    QString key = dayOff ? QStringLiteral("O") : QStringLiteral("W");
    if (!date)
        key += recurring ? QStringLiteral("R|") : QStringLiteral("D|");
    else if (recurring)
        key += QString::asprintf("R%02d-%02d|", date->month(), date->day());
    else
        key += QString::asprintf("D%04d-%02d-%02d|", date->year(), date->month(), date->day());
    return key + description;
}

QString DuplicateKey(const Holiday &holiday)
{
    return DuplicateKey(holiday.Description, holiday.Date, holiday.Recurring, holiday.DayOff);
}

ImportPlan PlanImport(const QSet<QString> &present, const std::vector<Holiday> &incoming)
{
    ImportPlan plan;
    QSet<QString> seen = present;
    for (const Holiday &holiday : incoming) {
        QString key = DuplicateKey(holiday);
        if (seen.contains(key)) {
            ++plan.alreadyThere;
            continue;
        }
        seen.insert(std::move(key));
        plan.toAdd.push_back(holiday);
    }
    return plan;
}
