#include "interchange/descriptiontext.h"

#include "platform/datetime/datetext.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace DescriptionText {

std::optional<QString> Clean(const QString &text, QString *why)
{
    // A line break or tab of a spreadsheet cell or an iCalendar text is a blank
    // in a one-line field; any other control character is refused.
    QString cleaned = text;
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
    };
    if (std::any_of(cleaned.cbegin(), cleaned.cend(), isBreak))
        cleaned.replace(breaks, QStringLiteral(" "));
    cleaned = cleaned.trimmed();
    for (const QChar c : cleaned) {
        if (c.category() == QChar::Other_Control) {
            if (why)
                *why = QCoreApplication::translate("Interchange", "the description holds a control character (U+%1)")
                           .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            return std::nullopt;
        }
    }
    if (cleaned.size() > MaxLength) {
        qsizetype cut = MaxLength;
        if (cleaned.at(cut - 1).isHighSurrogate())
            --cut;
        cleaned.truncate(cut);
        cleaned = cleaned.trimmed();
    }
    return cleaned;
}

bool UsableDate(const QDate &date)
{
    return date.isValid() && DateText::inRange(date);
}

QString OutOfRangeText(const QDate &date)
{
    //: %1 a date as 0001-01-01, %2 and %3 the first and last year.
    return QCoreApplication::translate("Interchange", "%1 is outside the years %2 to %3 the calendar shows")
        .arg(date.toString(Qt::ISODate))
        .arg(DateText::FirstYear)
        .arg(DateText::LastYear);
}

} // namespace DescriptionText
