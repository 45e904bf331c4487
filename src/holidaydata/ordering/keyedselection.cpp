/*
 * Splits a "Select * from" text on the holiday table into a condition and order terms, and writes
 * statements that find rows by their place in that order. The values termValues reads for a row go
 * to before() and after(), which describe the rows on either side as Parts; nearest() reads a few
 * Counters from such a list, and rowsBefore() adds up the counts of the first. termParts decides
 * what lies on one side of a value, NULL included, while equalTo pins the terms ahead of it. Binds
 * must keep the order of the question marks.
 */
#include "holidaydata/ordering/keyedselection.h"

#include "holidaydata/holiday.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString Head = QStringLiteral("Select * from ") + HolidayFields::Table;
const QString WhereWord = QStringLiteral(" Where ");
const QString OrderWord = QStringLiteral(" Order by ");
const QString DescWord = QStringLiteral(" Desc");
const QString NullsFirst = QStringLiteral(" NULLS FIRST");
const QString NullsLast = QStringLiteral(" NULLS LAST");

QString conditionOf(const QString &where, const QString &extra)
{
    if (where.isEmpty())
        return extra;
    if (extra.isEmpty())
        return where;
    return QLatin1Char('(') + where + QStringLiteral(") AND ") + extra;
}

// An empty condition leaves the WHERE out altogether, since a bare one would not parse.
QString whereClause(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

} // namespace

// Sets from, where and terms alone; leftOut, leadTable and the flags keep their defaults.
std::optional<KeyedSelection> KeyedSelection::parse(const QString &selection)
{
    const QString text = selection.trimmed();
    if (!text.startsWith(Head, Qt::CaseInsensitive))
        return std::nullopt;
    QStringView rest = QStringView(text).mid(Head.size());
    KeyedSelection parsed;
    parsed.from = HolidayFields::Table;
    const qsizetype order = rest.lastIndexOf(OrderWord, -1, Qt::CaseInsensitive);
    QStringView orderText;
    if (order >= 0) {
        orderText = rest.mid(order + OrderWord.size());
        rest = rest.left(order);
    }
    if (!rest.isEmpty()) {
        if (!rest.startsWith(WhereWord, Qt::CaseInsensitive))
            return std::nullopt;
        parsed.where = rest.mid(WhereWord.size()).trimmed().toString();
        if (parsed.where.isEmpty())
            return std::nullopt;
    }
    for (QStringView term : orderText.split(QLatin1Char(','))) {
        term = term.trimmed();
        if (term.isEmpty())
            return std::nullopt;
        Term t;
        // Comes off before Desc is looked for, because in "Date Desc NULLS LAST" the direction is
        // not at the end until then. Only the presence is kept: order() picks FIRST or LAST by the
        // direction.
        for (const QString &nulls : {NullsFirst, NullsLast}) {
            if (term.endsWith(nulls, Qt::CaseInsensitive)) {
                t.nullsPlaced = true;
                term.chop(nulls.size());
                term = term.trimmed();
            }
        }
        if (term.endsWith(DescWord, Qt::CaseInsensitive)) {
            t.descending = true;
            term.chop(DescWord.size());
        }
        t.expression = term.trimmed().toString();
        parsed.terms << t;
    }
    // "Date" becomes Date, Counter, while "Date, Counter" stays at two terms, so Counter is not
    // ordered and bound twice.
    if (parsed.terms.isEmpty() || parsed.terms.last().expression != HolidayFields::Counter
        || parsed.terms.last().descending)
        parsed.terms << Term{HolidayFields::Counter, false};
    return parsed;
}

QString KeyedSelection::order(bool reversed) const
{
    QStringList parts;
    for (const Term &term : terms) {
        // "Date DESC NULLS LAST, Counter" reversed gives "Date NULLS FIRST, Counter DESC", the
        // exact mirror, so the same rows can be read from the far end.
        const bool descending = term.descending != reversed;
        parts << term.expression + (descending ? QStringLiteral(" DESC") : QString())
                + (term.nullsPlaced ? (descending ? NullsLast : NullsFirst) : QString());
    }
    return parts.join(QStringLiteral(", "));
}

QString KeyedSelection::keys(const QString &extra) const
{
    return QStringLiteral("SELECT ") + HolidayFields::Counter + QStringLiteral(" FROM ") + from
        + whereClause(conditionOf(where, extra));
}

// With leftOut set, counts without the join by taking away the rows it would drop: 100 rows that
// meet the condition, 3 of them left out, give 97.
QString KeyedSelection::count() const
{
    if (leftOut.isEmpty())
        return QStringLiteral("SELECT count(*) FROM ") + from + whereClause(where);
    const QString table = HolidayFields::Table;
    return QStringLiteral("SELECT (SELECT count(*) FROM ") + table + whereClause(where)
        + QStringLiteral(") - (SELECT count(*) FROM ") + table + whereClause(conditionOf(where, leftOut))
        + QLatin1Char(')');
}

// The condition is kept, so a row outside it yields no values. The columns follow `terms`, the
// order before() and after() expect.
QString KeyedSelection::termValues() const
{
    QStringList expressions;
    for (const Term &term : terms)
        expressions << term.expression;
    return QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from
        + whereClause(conditionOf(where, HolidayFields::Counter + QStringLiteral(" = ?")));
}

namespace {

// The parts of one term, in the set's order; `later` picks the rows after the value.
QStringList termParts(const KeyedSelection::Term &term, const QVariant &value, bool later, QVariantList &binds)
{
    const QString &e = term.expression;
    // Never empty: no row has a NULL Counter. SQLite orders NULL first; turned round, last.
    const bool counter = e == HolidayFields::Counter;
    // Before an ascending value or after a descending one means smaller; the other two cases mean
    // greater.
    const bool greater = later != term.descending;
    // With an ascending term the filled rows all come after NULL and none before; with a
    // descending one it is the reverse. Rows that are NULL as well are left to the next term.
    if (value.isNull()) {
        if (later != term.descending)
            return {e + QStringLiteral(" IS NOT NULL")};
        return {};
    }
    binds << value;
    const QString compared = e + (greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
    if (counter || greater)
        return {compared};
    // Below the value: NULL lies beyond it, first when ascending, last when descending.
    return term.descending ? QStringList{compared, e + QStringLiteral(" IS NULL")}
                           : QStringList{e + QStringLiteral(" IS NULL"), compared};
}

} // namespace

namespace {

// A term equal to a row's value: a seek of an index on either engine (SQLite's
// IS is not the server's).
QString equalTo(const KeyedSelection::Term &term, const QVariant &value, QVariantList &binds)
{
    // = never matches NULL, so an empty value needs its own test, which adds no bind.
    if (value.isNull())
        return term.expression + QStringLiteral(" IS NULL");
    binds << value;
    return term.expression + QStringLiteral(" = ?");
}

} // namespace

// Terms Date and Counter with values D and 7 give three parts: Date IS NULL, Date < D, and Date =
// D AND Counter < 7, with no bind, D, and D, 7. The first two are leadOnly. No row meets two of
// them, so their counts can be added up.
QVector<KeyedSelection::Part> KeyedSelection::before(const QVariantList &values) const
{
    QVector<Part> parts;
    QStringList prefix;
    QVariantList prefixBinds;
    for (int i = 0; i < terms.size() && i < values.size(); ++i) {
        QVariantList termBinds;
        const QStringList conditions = termParts(terms[i], values[i], false, termBinds);
        for (const QString &condition : conditions) {
            QStringList all = prefix;
            all << condition;
            parts << Part{all.join(QStringLiteral(" AND ")),
                          prefixBinds + (condition.contains(QLatin1Char('?')) ? termBinds : QVariantList()), i == 0};
        }
        // Added only once this term's parts are made, since those need equality in the earlier
        // terms alone.
        prefix << equalTo(terms[i], values[i], prefixBinds);
    }
    return parts;
}

QVector<KeyedSelection::Part> KeyedSelection::after(const QVariantList &values) const
{
    // Nearest first: the deepest term's parts follow the row at once.
    QVector<Part> parts;
    // The same row, D and 7, gives Date = D AND Counter > 7 first, then Date > D.
    for (int i = int(std::min(terms.size(), values.size())) - 1; i >= 0; --i) {
        QStringList prefix;
        QVariantList prefixBinds;
        for (int j = 0; j < i; ++j)
            prefix << equalTo(terms[j], values[j], prefixBinds);
        QVariantList termBinds;
        const QStringList conditions = termParts(terms[i], values[i], true, termBinds);
        for (const QString &condition : conditions) {
            QStringList all = prefix;
            all << condition;
            parts << Part{all.join(QStringLiteral(" AND ")),
                          prefixBinds + (condition.contains(QLatin1Char('?')) ? termBinds : QVariantList()), i == 0};
        }
    }
    return parts;
}

// `parts` must not be empty, or the outer FROM has nothing to read. For parts from before(),
// `reversed` makes each LIMIT keep the rows closest to the given one: with Counters 3, 5, 6 ahead
// of 7, a limit of 2 gives 6, 5, where the forward order would give 3, 5.
QString KeyedSelection::nearest(const QVector<Part> &parts, bool reversed) const
{
    KeyedSelection outer = *this;
    QStringList keys;
    for (int i = 0; i < terms.size(); ++i) {
        const QString alias = QStringLiteral("OrderKey%1").arg(i);
        keys << terms[i].expression + QStringLiteral(" AS ") + alias;
        // The outer ORDER BY sees only the columns of the inner reads, so its copy of the terms
        // names the aliases, with directions and NULL placing unchanged.
        outer.terms[i].expression = alias;
    }
    QStringList reads;
    for (const Part &part : parts)
        reads << QStringLiteral("(SELECT ") + HolidayFields::Counter + QStringLiteral(", ")
                + keys.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from
                + whereClause(conditionOf(where, part.condition)) + QStringLiteral(" ORDER BY ") + order(reversed)
                + QStringLiteral(" LIMIT ?)");
    return QStringLiteral("SELECT ") + HolidayFields::Counter + QStringLiteral(" FROM (")
        + reads.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS Nearest ORDER BY ") + outer.order(reversed)
        + QStringLiteral(" LIMIT ?");
}

QString KeyedSelection::rowsBefore(const QVariantList &values, QVariantList &binds) const
{
    QStringList counts;
    for (const Part &part : before(values)) {
        // A count on the first term alone can skip the join, but only without a condition, as
        // leadTable stands for the unconditioned selection.
        const bool leadAlone = part.leadOnly && where.isEmpty() && !leadTable.isEmpty();
        counts << QStringLiteral("(SELECT count(*) FROM ") + (leadAlone ? leadTable : from)
                + whereClause(conditionOf(where, part.condition)) + QLatin1Char(')');
        binds << part.binds;
    }
    if (counts.isEmpty())
        return QStringLiteral("SELECT 0");
    return QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + "));
}
