#include "interchange/icalendarwriter.h"

#include "interchange/icalendarfile.h"

#include <QCryptographicHash>

namespace {

constexpr qsizetype FoldOctets = 75;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void appendLine(QByteArray &out, QByteArrayView line)
{
    qsizetype room = FoldOctets;
    while (line.size() > room) {
        qsizetype cut = room;
        while (cut > 1 && isContinuationByte(line[cut]))
            --cut;
        out += line.first(cut);
        out += "\r\n ";
        line = line.sliced(cut);
        // The blank that starts a continuation counts.
        room = FoldOctets - 1;
    }
    out += line;
    out += "\r\n";
}

// TEXT as RFC 5545 escapes it. A CR (alone or before LF) is a line break, the
// one way the format has to keep it.
QByteArray escapedText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray escaped;
    escaped.reserve(utf8.size() + 8);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\':
        case ';':
        case ',':
            escaped += '\\';
            escaped += c;
            break;
        case '\r':
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            escaped += "\\n";
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QByteArray dateText(const QDate &date)
{
    return QByteArray::number(date.year()).rightJustified(4, '0')
        + QByteArray::number(date.month()).rightJustified(2, '0')
        + QByteArray::number(date.day()).rightJustified(2, '0');
}

} // namespace

QString HolidayUid(const Holiday &holiday)
{
    QByteArray key = holiday.Description.toUtf8();
    key += '\x1f';
    key += holiday.Date ? holiday.Date->toString(Qt::ISODate).toLatin1() : QByteArray();
    key += holiday.Recurring ? "\x1fR" : "\x1f-";
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24);
    return QStringLiteral("orvan-") + QString::fromLatin1(hash);
}

ICalendarWriter::ICalendarWriter(const QDateTime &stamp)
    : m_stamp(stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1())
{}

void ICalendarWriter::begin(QByteArray &out) const
{
    out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvan//Orvan Calendar//EN\r\nCALSCALE:GREGORIAN\r\n";
}

bool ICalendarWriter::add(const Holiday &holiday, QByteArray &out)
{
    if (!holiday.Date)
        return false;
    QByteArray uid = HolidayUid(holiday).toLatin1();
    if (const int use = ++m_uses[uid]; use > 1)
        uid += '-' + QByteArray::number(use);
    out += "BEGIN:VEVENT\r\n";
    appendLine(out, "UID:" + uid + "@calendar.orvan");
    out += "DTSTAMP:" + m_stamp + "\r\n";
    out += "DTSTART;VALUE=DATE:" + dateText(*holiday.Date) + "\r\n";
    out += "DTEND;VALUE=DATE:" + dateText(holiday.Date->addDays(1)) + "\r\n";
    appendLine(out, "SUMMARY:" + escapedText(holiday.Description));
    if (holiday.Recurring)
        out += "RRULE:FREQ=YEARLY\r\n";
    out += "TRANSP:TRANSPARENT\r\n";
    out += QByteArray(DayOffProperty) + (holiday.DayOff ? ":TRUE\r\n" : ":FALSE\r\n");
    out += "END:VEVENT\r\n";
    return true;
}

void ICalendarWriter::end(QByteArray &out) const
{
    out += "END:VCALENDAR\r\n";
}
