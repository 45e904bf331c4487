/*
 * Reduces each holiday to a text key and plans an import by set lookup: rows with a new key are
 * kept in their incoming order, the others are only counted. The keys in `present` must come from
 * DuplicateKey too, or equal holidays would not match.
 */
#include "holidaydata/holidayimport.h"

#include "platform/datetime/datetext.h"

QString DuplicateKey(const QString &description, const std::optional<QDate> &date, bool recurring, bool dayOff)
{
    // Made once for every row of the table and of the file: no formatting by pattern.
    QString key;
    key.reserve(16 + description.size());
    key += QLatin1Char(dayOff ? 'O' : 'W');
    const auto twoDigits = [&key](int value) {
        key += QLatin1Char(char('0' + value / 10 % 10));
        key += QLatin1Char(char('0' + value % 10));
    };
    if (!date) {
        key += recurring ? QLatin1StringView("R|") : QLatin1StringView("D|");
    } else if (recurring) {
        // The year is left out: a day off recurring on 1 May gives OR05-01| for 2023 and 2024
        // alike.
        key += QLatin1Char('R');
        twoDigits(date->month());
        key += QLatin1Char('-');
        twoDigits(date->day());
        key += QLatin1Char('|');
    } else {
        key += QLatin1Char('D');
        QByteArray day;
        if (!DateText::appendIsoDigits(*date, day))
            day = QString::asprintf("%04d-%02d-%02d", date->year(), date->month(), date->day()).toLatin1();
        key += QLatin1StringView(day);
        key += QLatin1Char('|');
    }
    // Comes last, so a bar inside the description cannot be mistaken for the one closing the date
    // part.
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
    // Grows with each row kept, so a repeat within `incoming` also counts as already there.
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
