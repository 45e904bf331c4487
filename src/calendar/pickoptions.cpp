/*
 * Turns the command line into a Request and writes a date out in strftime's notation. parse walks
 * the arguments once, offering each to takeValue under one option name after another, and stops at
 * the first error. The date text is read only after that walk, so a repeated --date counts with
 * its last value.
 */
#include "calendar/pickoptions.h"

#include "platform/datetime/datetext.h"

#include <QByteArray>

#include <ctime>
#include <vector>

namespace PickOptions {

namespace {

// Options that take a value, with and without the "=value" form.
bool takeValue(const QStringList &args, qsizetype &i, const QString &name, QString &value, QString &error)
{
    const QString &arg = args.at(i);
    if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg != name)
        return false;
    // A missing value still returns true: the option was recognised, and the caller learns of the
    // trouble from error.
    if (i + 1 >= args.size()) {
        error = QStringLiteral("option %1 needs a value").arg(name);
        return true;
    }
    // Moves the caller's index onto the value, so the loop's own ++i steps past it.
    value = args.at(++i);
    return true;
}

} // namespace

Request parse(const QStringList &arguments)
{
    Request request;
    request.pick = arguments.contains(QStringLiteral("--pick"));
    if (!request.pick)
        return request;

    QString dateText;
    bool haveDate = false;
    for (qsizetype i = 1; i < arguments.size() && request.error.isEmpty(); ++i) {
        const QString &arg = arguments.at(i);
        QString value;
        if (arg == QLatin1String("--pick"))
            continue;
        if (takeValue(arguments, i, QStringLiteral("--date"), value, request.error)) {
            dateText = value;
            haveDate = true;
        } else if (takeValue(arguments, i, QStringLiteral("--format"), value, request.error)) {
            request.format = value;
        } else if (takeValue(arguments, i, QStringLiteral("--title"), value, request.error)) {
            request.title = value;
        } else {
            request.error = QStringLiteral("unknown option '%1'").arg(arg);
        }
    }
    if (!request.error.isEmpty() || !haveDate)
        return request;
    const std::optional<QDate> date = DateText::parse(dateText.trimmed());
    if (date)
        request.start = *date;
    else
        request.error = QStringLiteral("'%1' is not a date").arg(dateText);
    return request;
}

QString formatDate(const QDate &date, const QString &format)
{
    std::tm tm{};
    // tm counts years from 1900 and months and days of the year from 0: 15 March 2027 becomes 127,
    // 2 and 15, with tm_yday 73.
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    // Qt numbers Monday 1 to Sunday 7, tm Sunday 0 to Saturday 6; 7 % 7 makes Sunday 0.
    tm.tm_wday = date.dayOfWeek() % 7;
    tm.tm_yday = date.dayOfYear() - 1;
    tm.tm_isdst = -1;
    // A trailing mark tells an empty result from a buffer that was too small.
    const QByteArray pattern = format.toLocal8Bit() + '\x01';
    std::vector<char> buffer(64 + pattern.size() * 4);
    for (;;) {
        // An empty format yields just the mark, so n is 1 and the result is empty; 0 means the
        // buffer must grow.
        const size_t n = std::strftime(buffer.data(), buffer.size(), pattern.constData(), &tm);
        if (n > 0)
            return QString::fromLocal8Bit(buffer.data(), qsizetype(n) - 1);
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace PickOptions
