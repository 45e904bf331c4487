#pragma once

#include "holidaydata/holiday.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <utility>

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
    // The line being made, kept so that its room is made once.
    QByteArray m_line;
    // The hash bytes of a UID.
    using UidKey = std::pair<quint64, quint32>;
    // Two equal holidays would give one UID twice; the second gets a number.
    QHash<UidKey, int> m_uses;
};

// The UID of a holiday in an export: made from its description, date and
// recurrence, so that calendar programs see the same event again.
[[nodiscard]] QString HolidayUid(const Holiday &holiday);
