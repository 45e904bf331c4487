/*
 * Takes a "Select * from" text on the holiday table apart into a condition and order terms, then
 * builds other statements from them: the Counters, the row count, one row's term values and the
 * number of rows ahead of it. The values read by termValues are the input of rowsBefore, in the
 * same term order. Counter closes the order, so no two rows tie.
 */
#include "holidaydata/keyedselection.h"

#include "holidaydata/holiday.h"

#include <QStringList>

namespace {

const QString Head = QStringLiteral("Select * from ") + HolidayFields::Table;
const QString WhereWord = QStringLiteral(" Where ");
const QString OrderWord = QStringLiteral(" Order by ");
const QString DescWord = QStringLiteral(" Desc");

// Brackets keep an OR in `where` together: "A OR B" with "C" gives "(A OR B) AND C"; without them
// C would limit B alone. `extra` gets none, so it must hold no bare OR.
QString conditionOf(const QString &where, const QString &extra)
{
    if (where.isEmpty())
        return extra;
    if (extra.isEmpty())
        return where;
    return QLatin1Char('(') + where + QStringLiteral(") AND ") + extra;
}

QString whereClause(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

} // namespace

std::optional<KeyedSelection> KeyedSelection::parse(const QString &selection)
{
    const QString text = selection.trimmed();
    if (!text.startsWith(Head, Qt::CaseInsensitive))
        return std::nullopt;
    QStringView rest = QStringView(text).mid(Head.size());
    KeyedSelection parsed;
    parsed.from = HolidayFields::Table;
    // The last match is taken, so an earlier " Order by " inside the condition stays part of it.
    const qsizetype order = rest.lastIndexOf(OrderWord, -1, Qt::CaseInsensitive);
    QStringView orderText;
    if (order >= 0) {
        orderText = rest.mid(order + OrderWord.size());
        rest = rest.left(order);
    }
    if (!rest.isEmpty()) {
        // Also turns down a longer table name that merely begins like this one, as what follows
        // then lacks the leading space of " Where ".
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
        if (term.endsWith(DescWord, Qt::CaseInsensitive)) {
            t.descending = true;
            term.chop(DescWord.size());
        }
        t.expression = term.trimmed().toString();
        parsed.terms << t;
    }
    parsed.terms << Term{HolidayFields::Counter, false};
    return parsed;
}

QString KeyedSelection::order(bool reversed) const
{
    QStringList parts;
    for (const Term &term : terms)
        parts << term.expression + (term.descending != reversed ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

QString KeyedSelection::keys(const QString &extra) const
{
    return QStringLiteral("SELECT ") + HolidayFields::Counter + QStringLiteral(" FROM ") + from
        + whereClause(conditionOf(where, extra));
}

QString KeyedSelection::count() const
{
    return QStringLiteral("SELECT count(*) FROM ") + from + whereClause(where);
}

QString KeyedSelection::termValues() const
{
    QStringList expressions;
    for (const Term &term : terms)
        expressions << term.expression;
    return QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from
        + QStringLiteral(" WHERE ") + HolidayFields::Counter + QStringLiteral(" = ?");
}

// Sums disjoint counts: for each term, the rows equal in the earlier terms and ahead in this one.
// Terms Date and Counter with values D and 7 give Date < D, Date IS NULL, Date IS D AND Counter <
// 7, and Date IS D AND Counter IS NULL. `binds` then gets D, D, 7, D, matching the question marks.
QString KeyedSelection::rowsBefore(const QVariantList &values, QVariantList &binds) const
{
    QStringList counts;
    QStringList prefix;
    QVariantList prefixBinds;
    auto add = [&](const QString &condition, const QVariantList &more) {
        QStringList all = prefix;
        all << condition;
        counts << QStringLiteral("(SELECT count(*) FROM ") + from
                + whereClause(conditionOf(where, all.join(QStringLiteral(" AND ")))) + QLatin1Char(')');
        binds << prefixBinds << more;
    };
    // SQLite orders NULL first; turned round, last.
    for (int i = 0; i < terms.size() && i < values.size(); ++i) {
        const Term &term = terms[i];
        const QVariant &value = values[i];
        if (!term.descending) {
            if (!value.isNull()) {
                add(term.expression + QStringLiteral(" < ?"), {value});
                add(term.expression + QStringLiteral(" IS NULL"), {});
            }
        } else if (value.isNull()) {
            add(term.expression + QStringLiteral(" IS NOT NULL"), {});
        } else {
            add(term.expression + QStringLiteral(" > ?"), {value});
        }
        // IS matches NULL with NULL, where = would match nothing, so rows sharing an empty value
        // are still told apart by the next term.
        prefix << term.expression + QStringLiteral(" IS ?");
        prefixBinds << value;
    }
    if (counts.isEmpty())
        return QStringLiteral("SELECT 0");
    return QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + "));
}
