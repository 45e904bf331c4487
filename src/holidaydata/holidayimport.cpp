#include "holidaydata/holidayimport.h"

#include "platform/datetime/datetext.h"

namespace {

void appendTwoDigits(QByteArray &out, int value)
{
    out += char('0' + value / 10 % 10);
    out += char('0' + value % 10);
}

} // namespace

QString DuplicateKey(const QString &description, const std::optional<QDate> &date, bool recurring, bool dayOff)
{
    // Made once for every row of the table and of the file: no formatting by pattern.
    QByteArray head(dayOff ? "O" : "W");
    if (!date) {
        head += recurring ? "R|" : "D|";
    } else if (recurring) {
        head += 'R';
        appendTwoDigits(head, date->month());
        head += '-';
        appendTwoDigits(head, date->day());
        head += '|';
    } else {
        head += 'D';
        if (!DateText::appendIsoDigits(*date, head))
            head += QString::asprintf("%04d-%02d-%02d", date->year(), date->month(), date->day()).toLatin1();
        head += '|';
    }
    QString key;
    key.reserve(head.size() + description.size());
    key += QLatin1StringView(head);
    key += description;
    return key;
}

QString DuplicateKey(const Holiday &holiday)
{
    return DuplicateKey(holiday.Description, holiday.Date, holiday.Recurring, holiday.DayOff);
}

ImportPlan PlanImport(const QSet<QString> &present, const std::vector<Holiday> &incoming)
{
    ImportPlan plan;
    plan.toAdd.reserve(incoming.size());
    QSet<QString> seen = present;
    seen.reserve(present.size() + qsizetype(incoming.size()));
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
