#include "interchange/icalendarwriter.h"

#include "interchange/icalendarfile.h"

#include "platform/datetime/datetext.h"

#include <QCryptographicHash>

#include <cstring>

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
void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\':
        case ';':
        case ',':
            out += '\\';
            out += c;
            break;
        case '\r':
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
}

void appendDate(QByteArray &out, const QDate &date)
{
    if (DateText::appendIsoDigits(date, out, '\0'))
        return;
    out += QByteArray::number(date.year()).rightJustified(4, '0')
        + QByteArray::number(date.month()).rightJustified(2, '0')
        + QByteArray::number(date.day()).rightJustified(2, '0');
}

// The key the UID is made from: description, date and recurrence.
void appendUidKey(QByteArray &key, const Holiday &holiday)
{
    key += holiday.Description.toUtf8();
    key += '\x1f';
    if (holiday.Date && !DateText::appendIsoDigits(*holiday.Date, key))
        key += holiday.Date->toString(Qt::ISODate).toLatin1();
    key += holiday.Recurring ? "\x1fR" : "\x1f-";
}

constexpr qsizetype UidHashBytes = 12;

void appendHex(QByteArray &out, QByteArrayView bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (const char byte : bytes) {
        out += Digits[static_cast<unsigned char>(byte) >> 4];
        out += Digits[static_cast<unsigned char>(byte) & 0xf];
    }
}

} // namespace

QString HolidayUid(const Holiday &holiday)
{
    QByteArray key;
    appendUidKey(key, holiday);
    QByteArray uid = "orvan-";
    appendHex(uid, QCryptographicHash::hash(key, QCryptographicHash::Sha1).first(UidHashBytes));
    return QString::fromLatin1(uid);
}

ICalendarWriter::ICalendarWriter(const QDateTime &stamp)
    : m_stamp(stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1())
    , m_sha1(QCryptographicHash::Sha1)
{}

void ICalendarWriter::begin(QByteArray &out) const
{
    out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvan//Orvan Calendar//EN\r\nCALSCALE:GREGORIAN\r\n";
}

bool ICalendarWriter::add(const Holiday &holiday, QByteArray &out)
{
    if (!holiday.Date)
        return false;
    // The same bytes as HolidayUid, without a string made and dropped for each holiday.
    m_line.resize(0);
    appendUidKey(m_line, holiday);
    m_sha1.reset();
    m_sha1.addData(m_line);
    const QByteArrayView hash = m_sha1.resultView().first(UidHashBytes);
    UidKey key{0, 0};
    std::memcpy(&key.first, hash.data(), sizeof key.first);
    std::memcpy(&key.second, hash.data() + sizeof key.first, sizeof key.second);
    const int use = ++m_uses[key];
    m_line = "UID:orvan-";
    appendHex(m_line, hash);
    if (use > 1)
        m_line += '-' + QByteArray::number(use);
    m_line += "@calendar.orvan";
    out += "BEGIN:VEVENT\r\n";
    appendLine(out, m_line);
    out += "DTSTAMP:";
    out += m_stamp;
    out += "\r\nDTSTART;VALUE=DATE:";
    appendDate(out, *holiday.Date);
    out += "\r\nDTEND;VALUE=DATE:";
    appendDate(out, holiday.Date->addDays(1));
    out += "\r\n";
    m_line = "SUMMARY:";
    appendEscaped(m_line, holiday.Description);
    appendLine(out, m_line);
    if (holiday.Recurring)
        out += "RRULE:FREQ=YEARLY\r\n";
    out += "TRANSP:TRANSPARENT\r\n";
    out += DayOffProperty;
    out += holiday.DayOff ? ":TRUE\r\n" : ":FALSE\r\n";
    out += "END:VEVENT\r\n";
    return true;
}

void ICalendarWriter::end(QByteArray &out) const
{
    out += "END:VCALENDAR\r\n";
}
