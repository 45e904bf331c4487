#pragma once

#include <QString>
#include <QVariant>

// A search condition for RecordSet::findFirst: a field, a comparison and a
// value (a QDate for date fields, a number for Counter, a bool for yes/no).
// Kept structured so that no user text ever becomes part of a query.
struct Criterion
{
    enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    QString field;
    Comparison comparison = Comparison::Equal;
    QVariant value;

    // A row whose field is empty never matches.
    [[nodiscard]] bool matches(const QVariant &fieldValue) const;
};
