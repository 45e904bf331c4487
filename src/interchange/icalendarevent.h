#pragma once

#include "interchange/holidayfile.h"

#include <libical/ical.h>

#include <set>

// One VEVENT of a calendar read into holidays; the calendar's reader finds the
// events and gives each to libical on its own.

// One content line after unfolding, with the number of its first physical line.
struct ContentLine
{
    int number = 0;
    QByteArray text;
};

// The property a content line holds, in capitals ("DTSTART" of "DTSTART;VALUE=DATE:...").
[[nodiscard]] QByteArray PropertyName(const QByteArray &text);

// What an event is besides its holidays, for the import's account of the file
// and for the events that move one instance of another (RECURRENCE-ID).
struct EventFacts
{
    bool cancelled = false;
    // A rule that repeats more often than every year (a weekly meeting).
    bool frequent = false;
    // Dates of its rules outside the years of the import, left out.
    int outside = 0;
    QByteArray uid;
    // The instance of the event with this UID that this one moves or cancels.
    std::optional<QDate> recurrenceId;
};

class EventReader
{
public:
    // lines: the event's own, from its BEGIN to its END.
    EventReader(const std::vector<ContentLine> &lines, const ImportOptions &options, std::vector<Holiday> &out)
        : m_lines(lines)
        , m_options(options)
        , m_out(out)
    {}

    std::optional<ReadError> read(icalcomponent *event);
    [[nodiscard]] const EventFacts &facts() const { return m_facts; }

private:
    // The line of the event's own property (not one of an alarm inside it).
    int lineOf(const char *property) const;
    ReadError errorAt(const char *property, const QString &message) const { return {lineOf(property), message}; }
    std::optional<ReadError> readDays(icalcomponent *event, const icaltimetype &start, const QDate &first,
                                      int &days) const;
    std::optional<ReadError> expand(icalcomponent *event, const icaltimetype &start, std::set<QDate> &dates);
    void add(const QString &description, const QDate &date, bool dayOff, bool recurring);

    const std::vector<ContentLine> &m_lines;
    const ImportOptions &m_options;
    std::vector<Holiday> &m_out;
    EventFacts m_facts;
};
