#include "platform/datetime/datetext.h"

#include <QRegularExpression>
#include <QStringList>

namespace DateText {
namespace {

// Longest text any date form can take; longer input is no date.
constexpr int MaxDateTextLength = 64;

// Every run of year letters becomes the given run.
QString withYear(const QString &format, QLatin1String years)
{
    QString result;
    result.reserve(format.size() + 2);
    for (int i = 0; i < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('y')) {
            result += format.at(i);
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('y'))
            ++i;
        result += years;
    }
    return result;
}

QString widenYear(const QString &format)
{
    return withYear(format, QLatin1String("yyyy"));
}

QString narrowYear(const QString &format)
{
    return withYear(format, QLatin1String("yy"));
}

// The zone's letters and the blanks before them, as the pattern \s*t+ would
// remove them; by hand, so that the first date shown compiles no pattern.
QString withoutTimeZone(const QString &format)
{
    QString result;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype end = i;
        // The pattern's \s: ASCII blanks only, as it matched without Unicode properties.
        while (end < format.size() && QStringView(u" \t\n\v\f\r").contains(format[end]))
            ++end;
        if (end < format.size() && format[end] == QLatin1Char('t')) {
            while (end < format.size() && format[end] == QLatin1Char('t'))
                ++end;
            i = end;
            continue;
        }
        result += format[i++];
    }
    return result.trimmed();
}

// Right-to-left locales write bidirectional marks between the fields; they
// steer the display only, so a date reads the same with or without them.
bool isBidiMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

QString withoutBidiMarks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (!isBidiMark(c))
            result += QStringView(QChar::fromUcs4(c));
    }
    return result;
}

// Locales write their own digits (Arabic-Indic, Devanagari, Chakma, Adlam...).
// Qt reads ASCII digits in every locale but not its own digits outside the
// Basic Multilingual Plane, so the locale's digits are read as their ASCII
// twins; bidirectional marks go too.
QString normalized(const QString &text, const QLocale &locale)
{
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    const char32_t zeroDigit = zero.size() == 1 ? char32_t(zero.first()) : U'0';
    QString result;
    result.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (isBidiMark(c))
            continue;
        if (c >= zeroDigit && c <= zeroDigit + 9)
            result += QLatin1Char(char('0' + (c - zeroDigit)));
        else
            result += QStringView(QChar::fromUcs4(c));
    }
    return result;
}

int windowedYear(int twoDigits)
{
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

// A pattern for a date format whose one capture is the two-digit year: day and
// month numbers are digits, names are runs without digits, quoted text is
// itself. Empty for formats with other fields.
QString twoDigitYearPattern(const QString &format)
{
    QString pattern = QStringLiteral("^");
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // 'text' is literal; '' is one quote, inside quotes or out.
            QString literal;
            int k = i + 1;
            for (; k < format.size(); ++k) {
                if (format.at(k) != QLatin1Char('\''))
                    literal += format.at(k);
                else if (k + 1 < format.size() && format.at(k + 1) == QLatin1Char('\''))
                    literal += format.at(++k);
                else
                    break;
            }
            pattern += QRegularExpression::escape(k == i + 1 ? QStringLiteral("'") : literal);
            i = k + 1;
            continue;
        }
        int run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('y') && run == 2) {
            pattern += QStringLiteral("(\\d{2})");
        } else if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && run <= 2) {
            pattern += QStringLiteral("\\d{1,2}");
        } else if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && run <= 4) {
            pattern += QStringLiteral("\\D+?");
        } else if (c.isLetter()) {
            return QString();
        } else {
            pattern += QRegularExpression::escape(format.mid(i, run));
        }
        i += run;
    }
    return pattern + QLatin1Char('$');
}

// The forms a locale's dates are read in, worked out once per locale: building
// them and compiling the pattern costs more than reading a date.
struct Forms
{
    QString shortFormat;
    QString wideShort; // written
    QString readShort; // read: the written form without bidirectional marks
    QString narrowShort; // read, with a two-digit year
    QRegularExpression twoDigitYear; // invalid for formats with names
    QStringList fourDigit;
};

QStringList fourDigitForms(const QLocale &locale);

const Forms &formsFor(const QLocale &locale)
{
    thread_local QLocale cachedLocale;
    thread_local Forms forms;
    thread_local bool filled = false;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!filled || !(cachedLocale == locale) || forms.shortFormat != shortFormat) {
        forms.shortFormat = shortFormat;
        forms.wideShort = widenYear(shortFormat);
        forms.readShort = withoutBidiMarks(forms.wideShort);
        forms.narrowShort = withoutBidiMarks(narrowYear(shortFormat));
        const QString pattern = twoDigitYearPattern(forms.narrowShort);
        forms.twoDigitYear = pattern.isEmpty() ? QRegularExpression() : QRegularExpression(pattern);
        forms.fourDigit = fourDigitForms(locale);
        cachedLocale = locale;
        filled = true;
    }
    return forms;
}

// QLocale reads two-digit years as 1900-1999, which also loses 29 February 2000;
// so the year is widened in the text itself before the four-digit form reads it.
QDate parseTwoDigitYear(const QString &text, const Forms &forms, const QLocale &locale)
{
    if (forms.twoDigitYear.pattern().isEmpty()) {
        const QDate d = locale.toDate(text, forms.narrowShort);
        return d.isValid() && d.year() < 1930 ? d.addYears(100) : d;
    }
    const QRegularExpressionMatch match = forms.twoDigitYear.match(text);
    if (!match.hasMatch())
        return QDate();
    const QString year = QString::number(windowedYear(match.captured(1).toInt()));
    const QString widened = text.left(match.capturedStart(1)) + year + text.mid(match.capturedEnd(1));
    return locale.toDate(widened, forms.readShort);
}

bool isIsoShape(const QString &text)
{
    if (text.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        const bool dash = i == 4 || i == 7;
        if (dash ? c != QLatin1Char('-') : (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    return true;
}

std::optional<QDate> checked(const QDate &date)
{
    return inRange(date) ? std::optional<QDate>(date) : std::nullopt;
}

bool hasUnprintable(const QString &text)
{
    for (const char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The weekday is optional when a date is written with its month name.
// The weekday's field with what stands between it and the next field (or the
// previous one), as the pattern d{4}[^dMy]*|[^dMy]*d{4} would remove them.
QString withoutWeekday(const QString &format)
{
    const auto isField = [&format](qsizetype at) {
        const QChar c = format[at];
        return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
    };
    const auto weekdayAt = [&format](qsizetype at) { return QStringView(format).mid(at, 4) == u"dddd"; };
    const auto pastLiterals = [&](qsizetype at) {
        while (at < format.size() && !isField(at))
            ++at;
        return at;
    };
    QString result;
    for (qsizetype i = 0; i < format.size();) {
        const qsizetype literals = pastLiterals(i);
        const qsizetype end = weekdayAt(i) ? pastLiterals(i + 4) : weekdayAt(literals) ? literals + 4 : i;
        if (end > i) {
            i = end;
            continue;
        }
        result += format[i++];
    }
    return result.trimmed();
}

QStringList fourDigitForms(const QLocale &locale)
{
    // The long form as the locale writes it, and the medium forms people write
    // beside it: the month and the weekday each written out or shortened, and
    // the weekday left out ("Friday, Dec 30, 1994", "Dec 30, 1994").
    const QString longFormat = widenYear(locale.dateFormat(QLocale::LongFormat));
    QStringList forms = {
        widenYear(locale.dateFormat(QLocale::ShortFormat)),
        widenYear(locale.dateFormat(QLocale::NarrowFormat)),
    };
    QString shortWeekday = longFormat;
    shortWeekday.replace(QStringLiteral("dddd"), QStringLiteral("ddd"));
    for (const QString &weekday : {longFormat, shortWeekday, withoutWeekday(longFormat)}) {
        QString shortMonth = weekday;
        shortMonth.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
        forms << weekday << shortMonth;
    }
    for (QString &form : forms)
        form = withoutBidiMarks(form);
    forms.removeDuplicates();
    return forms;
}

} // namespace

bool inRange(const QDate &date)
{
    return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear;
}

bool appendIsoDigits(const QDate &date, QByteArray &out, char separator)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 0 || year > 9999)
        return false;
    char text[10];
    out.append(text, writeIsoDigits(text, year, month, day, separator) - text);
    return true;
}

char *writeIsoDigits(char *at, int year, int month, int day, char separator)
{
    const auto digits = [&at](int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            at[i] = char('0' + value % 10);
        at += count;
    };
    digits(year, 4);
    if (separator != '\0')
        *at++ = separator;
    digits(month, 2);
    if (separator != '\0')
        *at++ = separator;
    digits(day, 2);
    return at;
}

QString shortDateFormat(const QLocale &locale)
{
    return formsFor(locale).wideShort;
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
    // "MMMM" is the form inside a date, a case form in languages that have them.
    return locale.standaloneMonthName(date.month());
}

QString weekdayName(const QDate &date, const QLocale &locale)
{
    return locale.standaloneDayName(date.dayOfWeek());
}

QString year(const QDate &date)
{
    return QString::number(date.year());
}

std::optional<QDate> parse(const QString &raw, const QLocale &locale)
{
    if (raw.size() > MaxDateTextLength)
        return std::nullopt;
    // Surrounding blanks and line ends are how other programs send text; anything
    // unprintable inside is no date.
    const QString trimmed = normalized(raw, locale).trimmed();
    if (trimmed.isEmpty() || hasUnprintable(trimmed))
        return std::nullopt;
    const QString text = trimmed.simplified();

    if (isIsoShape(text))
        return checked(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));

    // Two-digit years first: a four-digit form would read "6/1/94" as the year 94.
    const Forms &forms = formsFor(locale);
    const QDate two = parseTwoDigitYear(text, forms, locale);
    if (two.isValid())
        return two;

    for (const QString &format : forms.fourDigit) {
        const QDate d = locale.toDate(text, format);
        if (d.isValid())
            return checked(d);
    }
    return std::nullopt;
}

} // namespace DateText
