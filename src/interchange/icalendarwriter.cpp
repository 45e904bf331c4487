#include "interchange/icalendarwriter.h"

#include "interchange/icalendarfile.h"
#include "platform/datetime/datetext.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr qsizetype FoldOctets = 75;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

char *put(char *at, QByteArrayView bytes)
{
    std::memcpy(at, bytes.data(), size_t(bytes.size()));
    return at + bytes.size();
}

// A content line with its CR LF, folded at 75 octets, never inside a character,
// into room made for it.
char *putLine(char *at, QByteArrayView line)
{
    qsizetype room = FoldOctets;
    while (line.size() > room) {
        qsizetype cut = room;
        while (cut > 1 && isContinuationByte(line[cut]))
            --cut;
        at = put(at, line.first(cut));
        at = put(at, "\r\n ");
        line = line.sliced(cut);
        // The blank that starts a continuation counts.
        room = FoldOctets - 1;
    }
    at = put(at, line);
    return put(at, "\r\n");
}

// TEXT as RFC 5545 escapes it. A CR (alone or before LF) is a line break, the
// one way the format has to keep it.
void appendEscaped(QByteArray &out, const QByteArray &utf8)
{
    const auto plain = [](char c) { return c != '\\' && c != ';' && c != ',' && c != '\r' && c != '\n'; };
    if (std::all_of(utf8.cbegin(), utf8.cend(), plain)) {
        out += utf8;
        return;
    }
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

// yyyyMMdd for DTSTART and DTEND.
QByteArray dateText(const QDate &date)
{
    QByteArray text;
    if (DateText::appendIsoDigits(date, text, '\0'))
        return text;
    return QByteArray::number(date.year()).rightJustified(4, '0')
        + QByteArray::number(date.month()).rightJustified(2, '0')
        + QByteArray::number(date.day()).rightJustified(2, '0');
}

QByteArray uidDateText(const QDate &date)
{
    QByteArray text;
    if (!DateText::appendIsoDigits(date, text))
        text = date.toString(Qt::ISODate).toLatin1();
    return text;
}

// The texts of a holiday's date in an event: its day in the UID key, DTSTART
// and DTEND (the day after). One reading of the date makes all three for the
// years 1 to 9999; other dates take the general way.
class EventDays
{
public:
    explicit EventDays(const QDate &date)
    {
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day);
        if (year < 1 || year > 9999 || !date.isValid()) {
            m_other = {uidDateText(date), dateText(date), dateText(date.addDays(1))};
            return;
        }
        put(m_key, year, month, day, true);
        put(m_start, year, month, day, false);
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        static constexpr int MonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (day < MonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
            put(m_end, year, month, day + 1, false);
        else if (month < 12)
            put(m_end, year, month + 1, 1, false);
        else if (year < 9999)
            put(m_end, year + 1, 1, 1, false);
        else
            // The day after the last a calendar shows is no date a reader takes;
            // a day's event without DTEND lasts that day.
            m_other = {uidDateText(date), dateText(date), QByteArray()};
    }

    [[nodiscard]] QByteArrayView key() const { return m_other ? QByteArrayView(m_other->key) : QByteArrayView(m_key); }
    [[nodiscard]] QByteArrayView start() const
    {
        return m_other ? QByteArrayView(m_other->start) : QByteArrayView(m_start);
    }
    [[nodiscard]] QByteArrayView end() const { return m_other ? QByteArrayView(m_other->end) : QByteArrayView(m_end); }

private:
    // The key's array holds 10 chars, DTSTART's and DTEND's 8.
    static void put(char *text, int year, int month, int day, bool dashes)
    {
        DateText::writeIsoDigits(text, year, month, day, dashes ? '-' : '\0');
    }

    struct Other
    {
        QByteArray key, start, end;
    };
    char m_key[10] = {};
    char m_start[8] = {};
    char m_end[8] = {};
    std::optional<Other> m_other;
};

// The key the UID is made from: description, date and recurrence.
void appendUidKey(QByteArray &key, const QByteArray &description, QByteArrayView day, bool recurring)
{
    key += description;
    key += '\x1f';
    key += day;
    key += recurring ? "\x1fR" : "\x1f-";
}

constexpr qsizetype UidHashBytes = 12;

void appendHex(QByteArray &out, QByteArrayView bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    char hex[2 * UidHashBytes];
    qsizetype at = 0;
    for (const char byte : bytes.first(std::min(bytes.size(), UidHashBytes))) {
        hex[at++] = Digits[static_cast<unsigned char>(byte) >> 4];
        hex[at++] = Digits[static_cast<unsigned char>(byte) & 0xf];
    }
    out.append(hex, at);
}

} // namespace

QString HolidayUid(const Holiday &holiday)
{
    QByteArray key;
    const QByteArray day = holiday.Date ? uidDateText(*holiday.Date) : QByteArray();
    appendUidKey(key, holiday.Description.toUtf8(), day, holiday.Recurring);
    QByteArray uid = "orvan-";
    appendHex(uid, QCryptographicHash::hash(key, QCryptographicHash::Sha1));
    return QString::fromLatin1(uid);
}

ICalendarWriter::ICalendarWriter(const QDateTime &stamp)
    : m_stamp(stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1())
    , m_sha1(QCryptographicHash::Sha1)
    , m_dates("DTSTAMP:" + m_stamp + "\r\nDTSTART;VALUE=DATE:")
{
    for (const bool recurring : {false, true}) {
        for (const bool dayOff : {false, true}) {
            QByteArray &ending = m_endings[(recurring ? 2 : 0) + (dayOff ? 1 : 0)];
            if (recurring)
                ending += "RRULE:FREQ=YEARLY\r\n";
            ending += "TRANSP:TRANSPARENT\r\n";
            ending += DayOffProperty;
            ending += dayOff ? ":TRUE\r\n" : ":FALSE\r\n";
            ending += "END:VEVENT\r\n";
        }
    }
}

void ICalendarWriter::begin(QByteArray &out) const
{
    out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvan//Orvan Calendar//EN\r\nCALSCALE:GREGORIAN\r\n";
}

ICalendarWriter::UidUse ICalendarWriter::keyOf(QByteArrayView hash)
{
    UidUse key;
    std::memcpy(&key.first, hash.data(), sizeof key.first);
    std::memcpy(&key.second, hash.data() + sizeof key.first, sizeof key.second);
    return key;
}

void ICalendarWriter::makeRoomFor(const UidUse &key)
{
    if (2 * (m_usedSlots + 1) > m_slots.size()) {
        // Four times the room: fewer moves of every UID to a new place.
        std::vector<UidUse> old(std::max<size_t>(1024, 4 * m_slots.size()));
        old.swap(m_slots);
        m_usedSlots = 0;
        for (const UidUse &moved : old) {
            if (moved.count > 0)
                slotOf(moved) = moved, ++m_usedSlots;
        }
    }
    // The table is far larger than the cache: its slot is fetched while the event is made.
    __builtin_prefetch(&m_slots[size_t(key.first) & (m_slots.size() - 1)], 1);
}

int ICalendarWriter::use(const UidUse &key)
{
    UidUse &slot = slotOf(key);
    if (slot.count == 0) {
        slot = key;
        ++m_usedSlots;
    }
    return ++slot.count;
}

ICalendarWriter::UidUse &ICalendarWriter::slotOf(const UidUse &key)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = size_t(key.first) & mask;; at = (at + 1) & mask) {
        UidUse &slot = m_slots[at];
        if (slot.count == 0 || (slot.first == key.first && slot.second == key.second))
            return slot;
    }
}

bool ICalendarWriter::add(const Holiday &holiday, QByteArray &out)
{
    if (!holiday.Date)
        return false;
    // The same bytes as HolidayUid, without a string made and dropped for each holiday.
    const QByteArray description = holiday.Description.toUtf8();
    const EventDays days(*holiday.Date);
    m_line.resize(0);
    appendUidKey(m_line, description, days.key(), holiday.Recurring);
    m_sha1.reset();
    m_sha1.addData(m_line);
    const QByteArrayView hash = m_sha1.resultView().first(UidHashBytes);
    // The hash's bytes are evenly spread already: the first eight place the slot.
    const UidUse key = keyOf(hash);
    makeRoomFor(key);
    m_summary.resize(0);
    m_summary += "SUMMARY:";
    appendEscaped(m_summary, description);
    const int uses = use(key);
    m_line.resize(0);
    m_line += "UID:orvan-";
    appendHex(m_line, hash);
    if (uses > 1)
        m_line += '-' + QByteArray::number(uses);
    m_line += "@calendar.orvan";
    const QByteArrayView ending = m_endings[(holiday.Recurring ? 2 : 0) + (holiday.DayOff ? 1 : 0)];
    // Room for the event with every fold its two lines could take, given back when it is written.
    constexpr QByteArrayView Begin = "BEGIN:VEVENT\r\n";
    constexpr QByteArrayView DtEnd = "\r\nDTEND;VALUE=DATE:";
    const qsizetype start = out.size();
    out.resize(start + Begin.size() + m_dates.size() + days.start().size() + DtEnd.size() + days.end().size() + 2
               + 2 * (m_line.size() + m_summary.size()) + 8 + ending.size());
    char *at = out.data() + start;
    at = put(at, Begin);
    at = putLine(at, m_line);
    at = put(at, m_dates);
    at = put(at, days.start());
    if (!days.end().isEmpty()) {
        at = put(at, DtEnd);
        at = put(at, days.end());
    }
    at = put(at, "\r\n");
    at = putLine(at, m_summary);
    at = put(at, ending);
    out.resize(at - out.constData());
    return true;
}

void ICalendarWriter::end(QByteArray &out) const
{
    out += "END:VCALENDAR\r\n";
}
