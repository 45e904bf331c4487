/*
 * Turns the picker's command line into a Request, and later a picked date into text and a window
 * size into a position. With --pick present, each argument is offered to the option readers in
 * turn, and the first error ends the reading. The start date is put together only after all
 * arguments are read, so --date and the single date parts may come in any order. Errors travel as
 * text in the request, and callers must look there before using the other fields.
 */
#include "calendar/pickmode/pickoptions.h"

#include "platform/datetime/clock.h"
#include "platform/datetime/datetext.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <ctime>
#include <vector>

namespace PickOptions {

namespace {

const QString PickOption = QStringLiteral("--pick");
// The options that only the picker reads.
const QStringList PickerOptions = {QStringLiteral("--date"),        QStringLiteral("--format"),
                                   QStringLiteral("--title"),       QStringLiteral("--text"),
                                   QStringLiteral("--position"),    QStringLiteral("--timeout"),
                                   QStringLiteral("--working-day"), QStringLiteral("--day"),
                                   QStringLiteral("--month"),       QStringLiteral("--year"),
                                   QStringLiteral("--ok-label"),    QStringLiteral("--cancel-label")};

// Options that take a value, with and without the "=value" form.
bool takeValue(const QStringList &args, qsizetype &i, const QString &name, QString &value, QString &error)
{
    // True means that the argument was this option, not that a value was found: a missing value
    // also gives true, with the error set. False leaves the index, value and error untouched, so
    // the caller can try the next name.
    const QString &arg = args.at(i);
    if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg != name)
        return false;
    if (i + 1 >= args.size()) {
        error = QStringLiteral("option %1 needs a value").arg(name);
        return true;
    }
    // Moves the caller's index onto the value, so that the loop does not read it again as an
    // option. The next argument is taken whatever it looks like, even with leading dashes.
    value = args.at(++i);
    return true;
}

// The parts asked for on the command line. An empty one was not given, which lets withParts tell a
// day the user named from one it takes over from the base date.
struct DateParts
{
    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
};

// --day, --month or --year: a whole number in its range, into its part.
bool takePart(const QStringList &args, qsizetype &i, DateParts &parts, QString &error)
{
    const struct
    {
        const char *name;
        std::optional<int> DateParts::*part;
        int least;
        int most;
    } options[] = {{"--day", &DateParts::day, 1, 31},
                   {"--month", &DateParts::month, 1, 12},
                   {"--year", &DateParts::year, 100, 9999}};
    for (const auto &option : options) {
        QString value;
        if (!takeValue(args, i, QString::fromLatin1(option.name), value, error))
            continue;
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        // A missing value has already set the error and left the text empty, so the test for an
        // earlier error keeps that first message. Otherwise --month 13 gives "'13' is not a month
        // from 1 to 12"; name + 2 drops the dashes.
        if (error.isEmpty() && (!ok || number < option.least || number > option.most))
            error = QStringLiteral("'%1' is not a %2 from %3 to %4")
                        .arg(value, QString::fromLatin1(option.name + 2))
                        .arg(option.least)
                        .arg(option.most);
        // Stored even when out of range; parse returns on the error before it reads the parts.
        parts.*option.part = number;
        return true;
    }
    return false;
}

// The parts given replace those of `base`; a day of a month too short for it
// is refused when it was asked for, and the month's last day otherwise.
std::optional<QDate> withParts(const QDate &base, const DateParts &parts, QString &error)
{
    const int year = parts.year.value_or(base.year());
    const int month = parts.month.value_or(base.month());
    const int length = QDate(year, month, 1).daysInMonth();
    if (parts.day && *parts.day > length) {
        error = QStringLiteral("%1-%2 has no day %3")
                    .arg(year, 4, 10, QLatin1Char('0'))
                    .arg(month, 2, 10, QLatin1Char('0'))
                    .arg(*parts.day);
        return std::nullopt;
    }
    // From 31 January 2027, --month 2 alone gives 28 February, the smaller of 31 and 28. With
    // --day 31 as well, the test above has already refused it.
    return QDate(year, month, parts.day.value_or(std::min(base.day(), length)));
}

// Gives the bare option name, without any "=value", for the message about an option that needs
// --pick.
QString pickerOptionIn(const QString &arg)
{
    for (const QString &name : PickerOptions) {
        if (arg == name || arg.startsWith(name + QLatin1Char('=')))
            return name;
    }
    return QString();
}

std::optional<QPoint> readPosition(const QString &text)
{
    // At most six digits a number, so toInt cannot overflow. Signs are allowed because a screen
    // left of or above the primary one has negative coordinates: "-1200, 40" is a valid position.
    static const QRegularExpression shape(QStringLiteral("^\\s*([+-]?\\d{1,6})\\s*,\\s*([+-]?\\d{1,6})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

std::optional<int> readSeconds(const QString &text)
{
    bool ok = false;
    const qlonglong seconds = text.trimmed().toLongLong(&ok);
    // The range is tested on the 64-bit number, before it is narrowed to int. Zero is refused
    // here, since a timeout of 0 in the request means that no timer is started.
    if (!ok || seconds < 1 || seconds > MaxTimeoutSeconds)
        return std::nullopt;
    return int(seconds);
}

// One year field, always at least four digits wide.
QString fourDigitYear(int year)
{
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// strftime writes %Y as the bare number (999 for the year 999); the year
// conversions are written here instead, the rest is left to strftime.
QByteArray withFourDigitYears(const QDate &date, const QString &format)
{
    int isoYear = date.year();
    // The ISO year can differ from the calendar year: 1 January 2027 is in week 53 of 2026, so %G
    // writes 2026 where %Y writes 2027.
    date.weekNumber(&isoYear);
    QString out;
    out.reserve(format.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        // Taking the percent sign and its letter as a pair keeps "%%Y" intact: "%%" is passed on
        // whole, and the Y after it is plain text.
        const QChar conversion = format.at(++i);
        if (conversion == QLatin1Char('Y'))
            out += fourDigitYear(date.year());
        else if (conversion == QLatin1Char('G'))
            out += fourDigitYear(isoYear);
        else if (conversion == QLatin1Char('F'))
            out += fourDigitYear(date.year()) + QStringLiteral("-%m-%d");
        else
            out += QLatin1Char('%') + QString(conversion);
    }
    return out.toLocal8Bit();
}

} // namespace

std::optional<QDate> readDate(const QString &text)
{
    // DateText's own reading goes first; the two fixed shapes below only see what it did not take.
    // Slashes then mean month first and dots day first, so 4/5/2027 is 5 April and 4.5.2027 is 4
    // May.
    if (const std::optional<QDate> date = DateText::parse(text))
        return date;
    static const QRegularExpression slashes(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression dots(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    QDate date;
    if (const QRegularExpressionMatch m = slashes.match(text); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    else if (const QRegularExpressionMatch d = dots.match(text); d.hasMatch())
        date = QDate(d.captured(3).toInt(), d.captured(2).toInt(), d.captured(1).toInt());
    // The shapes check only the digits. A date such as 31.02.2027 fits one but is invalid, and a
    // year such as 0099 has its four digits but lies below 100.
    if (!date.isValid() || date.year() < 100)
        return std::nullopt;
    return date;
}

Request parse(const QStringList &arguments)
{
    return parse(arguments, Clock::today());
}

Request parse(const QStringList &arguments, const QDate &today)
{
    Request request;
    // Looked for anywhere in the list, so picker options may stand before --pick as well as after
    // it.
    request.pick = arguments.contains(PickOption);
    if (!request.pick) {
        // Starts at 1 because the first argument is the program's name.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            if (const QString name = pickerOptionIn(arguments.at(i)); !name.isEmpty()) {
                request.error = QStringLiteral("option %1 needs --pick").arg(name);
                break;
            }
        }
        return request;
    }

    QString dateText;
    bool haveDate = false;
    DateParts parts;
    for (qsizetype i = 1; i < arguments.size() && request.error.isEmpty(); ++i) {
        const QString &arg = arguments.at(i);
        QString value;
        if (arg == PickOption)
            continue;
        if (arg == QLatin1String("--working-day")) {
            request.workingDay = true;
            continue;
        }
        // Each reader that does not know the argument leaves everything as it was, so the order of
        // the chain does not matter. A repeated option overwrites the earlier one. A new option
        // needs a branch here and, to be reported without --pick, an entry in PickerOptions.
        if (takeValue(arguments, i, QStringLiteral("--date"), value, request.error)) {
            dateText = value;
            haveDate = true;
        } else if (takeValue(arguments, i, QStringLiteral("--format"), value, request.error)) {
            request.format = value;
        } else if (takeValue(arguments, i, QStringLiteral("--title"), value, request.error)) {
            request.title = value;
        } else if (takeValue(arguments, i, QStringLiteral("--text"), value, request.error)) {
            request.text = value;
        } else if (takeValue(arguments, i, QStringLiteral("--ok-label"), value, request.error)) {
            request.okLabel = value;
        } else if (takeValue(arguments, i, QStringLiteral("--cancel-label"), value, request.error)) {
            request.cancelLabel = value;
        } else if (takePart(arguments, i, parts, request.error)) {
            continue;
        } else if (takeValue(arguments, i, QStringLiteral("--position"), value, request.error)) {
            // With its value missing, the option has its error already; going on would replace it
            // with a complaint about an empty position. The timeout below does the same.
            if (!request.error.isEmpty())
                break;
            request.position = readPosition(value);
            if (!request.position)
                request.error = QStringLiteral("'%1' is not a position X,Y").arg(value);
        } else if (takeValue(arguments, i, QStringLiteral("--timeout"), value, request.error)) {
            if (!request.error.isEmpty())
                break;
            const std::optional<int> seconds = readSeconds(value);
            if (seconds)
                request.timeoutSeconds = *seconds;
            else
                request.error =
                    QStringLiteral("'%1' is not a number of seconds from 1 to %2").arg(value).arg(MaxTimeoutSeconds);
        } else {
            request.error = QStringLiteral("unknown option '%1'").arg(arg);
        }
    }
    if (!request.error.isEmpty())
        return request;
    if (haveDate) {
        const std::optional<QDate> date = readDate(dateText.trimmed());
        if (!date) {
            request.error = QStringLiteral("'%1' is not a date (it takes 2027-03-15, 3/15/2027, 15.03.2027 and the "
                                           "locale's short date and month names)")
                                .arg(dateText);
            return request;
        }
        request.start = *date;
    }
    if (parts.day || parts.month || parts.year) {
        // The parts change the date of --date when there is one, else today: on 20 May 2027, --day
        // 3 alone means 3 May 2027. When the parts do not fit, withParts has set the error and the
        // start stays as it was.
        if (const std::optional<QDate> date = withParts(haveDate ? request.start : today, parts, request.error))
            request.start = *date;
    }
    return request;
}

QString formatDate(const QDate &date, const QString &format)
{
    std::tm tm{};
    // The tm fields count from other origins than QDate: years from 1900, months and days of the
    // year from 0, weekdays from Sunday as 0. Monday 15 March 2027 becomes year 127, month 2, day
    // 15, weekday 1 and day of the year 73.
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    tm.tm_wday = date.dayOfWeek() % 7;
    tm.tm_yday = date.dayOfYear() - 1;
    tm.tm_isdst = -1;
    // A trailing mark tells an empty result from a buffer that was too small.
    const QByteArray pattern = withFourDigitYears(date, format) + '\x01';
    std::vector<char> buffer(64 + pattern.size() * 4);
    for (;;) {
        const size_t n = std::strftime(buffer.data(), buffer.size(), pattern.constData(), &tm);
        // With the mark at the end, 0 can only mean that the text did not fit, so the buffer
        // doubles and the loop tries again. Without it, a format that yields nothing would loop
        // for ever. The count includes the mark, which the - 1 drops.
        if (n > 0)
            return QString::fromLocal8Bit(buffer.data(), qsizetype(n) - 1);
        buffer.resize(buffer.size() * 2);
    }
}

// On a 1920 by 1080 area at 0,0, a frame of 300 by 200 without a position goes to 810,440, the
// centre. Asked for at 1900,1060 it is pulled back to 1620,880, where it just fits.
QPoint placeFrame(const QSize &frame, const QRect &screen, const std::optional<QPoint> &position)
{
    QPoint place = position ? *position
                            : QPoint(screen.left() + (screen.width() - frame.width()) / 2,
                                     screen.top() + (screen.height() - frame.height()) / 2);
    // A frame larger than the area keeps its top-left corner on the screen.
    place.setX(std::max(screen.left(), std::min(place.x(), screen.left() + screen.width() - frame.width())));
    // Uses top plus height rather than QRect::bottom(), which is one pixel less and would keep the
    // frame off the last row.
    place.setY(std::max(screen.top(), std::min(place.y(), screen.top() + screen.height() - frame.height())));
    return place;
}

} // namespace PickOptions
