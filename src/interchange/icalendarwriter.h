#pragma once

#include "holidaydata/holiday.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>

#include <vector>

// Our export as iCalendar text, a holiday at a time: one all-day VEVENT per
// holiday with a date, a yearly RRULE for recurring ones, a UID that stays the
// same from one export to the next, and the day-off flag as a property of our
// own. Lines end in CR LF and fold at 75 octets, never inside a character.
class ICalendarWriter
{
public:
    // stamp: when the file is made (DTSTAMP), in UTC.
    explicit ICalendarWriter(const QDateTime &stamp);

    void begin(QByteArray &out) const;
    // false for a holiday without a date, which iCalendar cannot hold.
    bool add(const Holiday &holiday, QByteArray &out);
    void end(QByteArray &out) const;

private:
    QByteArray m_stamp;
    QCryptographicHash m_sha1;
    // The event's lines from DTSTAMP to DTSTART's value, and from RRULE to its
    // end by recurrence and day off (index 2 * recurring + dayOff).
    QByteArray m_dates;
    QByteArray m_endings[4];
    // The lines being made, kept so that their room is made once.
    QByteArray m_line;
    QByteArray m_summary;

    // Two equal holidays would give one UID twice; the second gets a number.
    // How often each UID (its hash's bytes) was given, in a table of open
    // addressing at most half full.
    struct UidUse
    {
        quint64 first = 0;
        quint32 second = 0;
        int count = 0;
    };
    static UidUse keyOf(QByteArrayView hash);
    // Room for one more UID in the table, and its slot on the way to the cache.
    void makeRoomFor(const UidUse &key);
    // The uses of the UID with this hash, this one counted.
    int use(const UidUse &key);
    UidUse &slotOf(const UidUse &key);
    std::vector<UidUse> m_slots;
    size_t m_usedSlots = 0;
};

// The UID of a holiday in an export: made from its description, date and
// recurrence, so that calendar programs see the same event again.
[[nodiscard]] QString HolidayUid(const Holiday &holiday);
