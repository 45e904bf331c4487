/*
 * Writes dates and times in a locale's format and reads dates back from text. The formats come
 * from QLocale and have their year letters rewritten: four digits for writing, two or four for
 * reading. parse() tries ISO first, then the two-digit short form, then the four-digit forms, and
 * the first form that gives a valid date decides the result.
 */
#include "datetext.h"

#include <QRegularExpression>
#include <QStringList>

namespace DateText {
namespace {

// Longest text any date form can take; longer input is no date.
constexpr int MaxDateTextLength = 64;

// Each run of year letters becomes four: "M/d/yy" turns into "M/d/yyyy", and "yyyy" stays as it
// is.
QString widenYear(QString format)
{
    static const QRegularExpression years(QStringLiteral("y+"));
    return format.replace(years, QStringLiteral("yyyy"));
}

QString narrowYear(QString format)
{
    static const QRegularExpression years(QStringLiteral("y+"));
    return format.replace(years, QStringLiteral("yy"));
}

// The blanks before the zone go with it: "h:mm:ss AP t" becomes "h:mm:ss AP".
QString withoutTimeZone(QString format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    return format.remove(zone).trimmed();
}

// QLocale maps two-digit years into 1900-1999; the windowing rule wants 00-29 in the 2000s.
QDate windowTwoDigitYear(const QDate &date)
{
    // "6/1/25" arrives as 1925 and becomes 2025; "6/1/30" stays in 1930.
    if (date.isValid() && date.year() >= 1900 && date.year() < 1930)
        return date.addYears(100);
    return date;
}

} // namespace

bool inRange(const QDate &date)
{
    return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear;
}

QString shortDateFormat(const QLocale &locale)
{
    return widenYear(locale.dateFormat(QLocale::ShortFormat));
}

QString shortDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QString longTime(const QTime &time, const QLocale &locale)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString monthName(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QStringLiteral("MMMM"));
}

QString year(const QDate &date)
{
    return QString::number(date.year());
}

std::optional<QDate> parse(const QString &raw, const QLocale &locale)
{
    if (raw.size() > MaxDateTextLength)
        return std::nullopt;
    const QString text = raw.simplified();
    if (text.isEmpty())
        return std::nullopt;

    const QDate iso = QDate::fromString(text, Qt::ISODate);
    // A valid ISO date outside the range ends the reading here instead of being tried in the other
    // forms.
    if (iso.isValid())
        return inRange(iso) ? std::optional<QDate>(iso) : std::nullopt;

    // Two-digit years first: a four-digit form would read "6/1/94" as the year 94.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const QDate two = windowTwoDigitYear(locale.toDate(text, narrowYear(shortFormat)));
    if (two.isValid())
        return two;

    const QStringList fourDigit = {
        widenYear(shortFormat),
        widenYear(locale.dateFormat(QLocale::LongFormat)),
        widenYear(locale.dateFormat(QLocale::NarrowFormat)),
    };
    // Short, long and narrow form in turn; a valid date out of range gives nothing, without trying
    // the rest.
    for (const QString &format : fourDigit) {
        const QDate d = locale.toDate(text, format);
        if (d.isValid())
            return inRange(d) ? std::optional<QDate>(d) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace DateText
