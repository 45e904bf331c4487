/*
 * Turns iCalendar text into holidays and back through libical. Reading goes over the same bytes
 * twice: an own pass unfolds the lines, checks how BEGIN and END nest and notes where each event
 * sits, then libical parses the values. The two lists of events are matched by index, so both must
 * find the same events in the same order. Each event then adds its days to the result or stops the
 * whole read with an error tied to a line. Writing builds one calendar in memory, with an all-day
 * event per dated holiday, and prints it.
 */
#include "interchange/icalendarfile.h"

#include "interchange/descriptiontext.h"
#include "interchange/utf8text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>

#include <libical/ical.h>

#include <algorithm>
#include <set>

namespace {

// One content line after unfolding, with the number of its first physical line.
struct Line
{
    int number = 0;
    QByteArray text;
};

// A line that starts with a blank continues the one before (RFC 5545, 3.1).
std::vector<Line> logicalLines(const QByteArray &bytes)
{
    std::vector<Line> lines;
    const qsizetype size = bytes.size();
    // Past a byte order mark, which would otherwise become part of the first BEGIN.
    qsizetype pos = Utf8Text::BomLength(bytes);
    int number = 0;
    while (pos < size) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = size;
        qsizetype stop = end;
        if (stop > pos && bytes[stop - 1] == '\r')
            --stop;
        ++number;
        const char first = stop > pos ? bytes[pos] : '\0';
        if ((first == ' ' || first == '\t') && !lines.empty())
            lines.back().text.append(bytes.constData() + pos + 1, stop - pos - 1);
        else
            lines.push_back({number, bytes.mid(pos, stop - pos)});
        pos = end + 1;
    }
    return lines;
}

QByteArray nameOf(const QByteArray &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != ':' && text[end] != ';')
        ++end;
    return text.left(end).trimmed().toUpper();
}

QByteArray componentOf(const QByteArray &text)
{
    return text.mid(text.indexOf(':') + 1).trimmed().toUpper();
}

QString shown(const QByteArray &text)
{
    QString line = QString::fromUtf8(text);
    if (line.size() > 60)
        line = line.left(57) + QStringLiteral("...");
    return line;
}

// The lines of one VEVENT: indexes of its BEGIN and END lines.
struct EventLines
{
    size_t begin = 0;
    size_t end = 0;
};

// The nesting of BEGIN and END, and where each event of a calendar sits. Only
// checks what libical's own parser would silently drop or return nothing for.
std::optional<ReadError> checkStructure(const std::vector<Line> &lines, std::vector<EventLines> &events)
{
    struct Open
    {
        QByteArray component;
        size_t index;
    };
    std::vector<Open> open;
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArray &text = lines[i].text;
        if (text.trimmed().isEmpty())
            continue;
        const QByteArray name = nameOf(text);
        if (name == "BEGIN") {
            open.push_back({componentOf(text), i});
            any = true;
        } else if (name == "END") {
            const QByteArray component = componentOf(text);
            // Decides which line to blame. With VCALENDAR and VEVENT open, END:VCALENDAR means
            // that the VEVENT lacks its end, so the BEGIN:VEVENT line is named. END:VTODO at the
            // same place ends nothing that is open, so the END line is named.
            const bool endsAnOuter = std::any_of(open.cbegin(), open.cend(),
                                                 [&component](const Open &o) { return o.component == component; });
            if (!open.empty() && open.back().component != component && endsAnOuter)
                return ReadError{lines[open.back().index].number,
                                 QCoreApplication::translate("Interchange", "BEGIN:%1 is never ended")
                                     .arg(QString::fromUtf8(open.back().component))};
            if (open.empty() || open.back().component != component)
                return ReadError{lines[i].number,
                                 open.empty() ? QCoreApplication::translate("Interchange", "END:%1 without BEGIN:%1")
                                                    .arg(QString::fromUtf8(component))
                                              : QCoreApplication::translate("Interchange", "END:%1 where END:%2 is due")
                                                    .arg(QString::fromUtf8(component),
                                                         QString::fromUtf8(open.back().component))};
            // The component being closed is still on the stack, so its parent sits at size - 2.
            // Events count at the top level or directly in a VCALENDAR; deeper ones are passed
            // over.
            const bool inCalendar = open.size() == 1 || open[open.size() - 2].component == "VCALENDAR";
            if (component == "VEVENT" && inCalendar)
                events.push_back({open.back().index, i});
            open.pop_back();
        } else if (open.empty()) {
            return ReadError{lines[i].number,
                             QCoreApplication::translate("Interchange",
                                                         "\"%1\" stands outside BEGIN:VCALENDAR and END:VCALENDAR")
                                 .arg(shown(text))};
        }
    }
    if (!open.empty())
        return ReadError{lines[open.back().index].number,
                         QCoreApplication::translate("Interchange", "BEGIN:%1 is never ended")
                             .arg(QString::fromUtf8(open.back().component))};
    if (!any)
        return ReadError{0, QCoreApplication::translate("Interchange", "it holds no iCalendar data (BEGIN:VCALENDAR)")};
    return std::nullopt;
}

// libical marks a line it cannot read inside the component; this finds the line.
ReadError locateParseError(const std::vector<Line> &lines, icalcomponent *root)
{
    // The tree does not give the number of the failing line, so each unfolded line is tried alone
    // and the first one refused is named. BEGIN and END are no properties and would fail here by
    // themselves.
    for (const Line &line : lines) {
        const QByteArray name = nameOf(line.text);
        if (line.text.trimmed().isEmpty() || name == "BEGIN" || name == "END")
            continue;
        if (icalproperty *property = icalproperty_new_from_string(line.text.constData())) {
            icalproperty_free(property);
            continue;
        }
        return {line.number,
                QCoreApplication::translate("Interchange", "\"%1\" cannot be read as an iCalendar line")
                    .arg(shown(line.text))};
    }
    QString detail;
    // Each line reads well alone, so the first error text found in the component tree is shown,
    // without a line number.
    std::vector<icalcomponent *> pending{root};
    while (!pending.empty() && detail.isEmpty()) {
        icalcomponent *component = pending.back();
        pending.pop_back();
        icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
        if (error)
            detail = QString::fromUtf8(icalproperty_get_xlicerror(error));
        for (icalcomponent *child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            pending.push_back(child);
    }
    return {0, QCoreApplication::translate("Interchange", "it cannot be read as iCalendar (%1)").arg(detail)};
}

// Takes the day as written, with no change of time zone: 23:30 on 24 December stays 24 December. A
// missing time and a date outside the calendar's years both give nothing.
std::optional<QDate> dateOf(const icaltimetype &time)
{
    if (icaltime_is_null_time(time))
        return std::nullopt;
    const QDate date(time.year, time.month, time.day);
    if (!DescriptionText::UsableDate(date))
        return std::nullopt;
    return date;
}

// libical ends a BY list with this marker; in first place it means that the rule has no such part.
bool isEmptyRule(const short *values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// For the value 12, BYMONTH=12 passes and BYMONTH=1,12 does not.
bool isOnly(const short *values, int value)
{
    return isEmptyRule(values) || (values[0] == value && values[1] == ICAL_RECURRENCE_ARRAY_MAX);
}

// FREQ=YEARLY with nothing that moves it off the start's month and day, and no end.
bool isEveryYearOnStart(const icalrecurrencetype &rule, const QDate &start)
{
    const bool gregorian = !rule.rscale || qstricmp(rule.rscale, "GREGORIAN") == 0;
    // A count of 0 means that the rule has no COUNT. A rule that ends, such as one with
    // UNTIL=20301231, fails here and is written out as dates by expand().
    return rule.freq == ICAL_YEARLY_RECURRENCE && rule.interval <= 1 && rule.count == 0
        && icaltime_is_null_time(rule.until) && gregorian && isEmptyRule(rule.by_second) && isEmptyRule(rule.by_minute)
        && isEmptyRule(rule.by_hour) && isEmptyRule(rule.by_day) && isEmptyRule(rule.by_year_day)
        && isEmptyRule(rule.by_week_no) && isEmptyRule(rule.by_set_pos) && isOnly(rule.by_month, start.month())
        && isOnly(rule.by_month_day, start.day());
}

// A rule run for longer than this many steps is refused (FREQ=SECONDLY over years).
constexpr int MaxRuleSteps = 2000000;
// An event longer than this is no holiday.
constexpr int MaxEventDays = 366;

// Reads one event into holidays. The lines, the position, the options and the output list are held
// as references and must outlive the reader, which is made anew for each event. Holidays are added
// after the last check, so an event that fails leaves the list as it was.
class EventReader
{
public:
    EventReader(const std::vector<Line> &lines, const EventLines &where, const ImportOptions &options,
                std::vector<Holiday> &out)
        : m_lines(lines)
        , m_where(where)
        , m_options(options)
        , m_out(out)
    {}

    std::optional<ReadError> read(icalcomponent *event);

private:
    // The line of the event's own property (not one of an alarm inside it).
    int lineOf(const char *property) const
    {
        // Depth is 0 among the event's own lines and above 0 within a nested component, so the
        // DURATION of an alarm is passed over.
        int depth = 0;
        for (size_t i = m_where.begin + 1; i < m_where.end; ++i) {
            const QByteArray name = nameOf(m_lines[i].text);
            if (name == "BEGIN")
                ++depth;
            else if (name == "END")
                --depth;
            else if (depth == 0 && name == property)
                return m_lines[i].number;
        }
        return m_lines[m_where.begin].number;
    }
    ReadError errorAt(const char *property, const QString &message) const { return {lineOf(property), message}; }
    std::optional<ReadError> readDays(icalcomponent *event, const icaltimetype &start, const QDate &first,
                                      int &days) const;
    std::optional<ReadError> expand(icalcomponent *event, const icaltimetype &start, std::set<QDate> &dates) const;
    void add(const QString &description, const QDate &date, bool dayOff, bool recurring)
    {
        Holiday holiday;
        holiday.Description = description;
        holiday.Date = date;
        holiday.DayOff = dayOff;
        holiday.Recurring = recurring;
        holiday.MonthDay = MonthDayOf(date);
        m_out.push_back(std::move(holiday));
    }

    const std::vector<Line> &m_lines;
    const EventLines &m_where;
    const ImportOptions &m_options;
    std::vector<Holiday> &m_out;
};

// Sets how many calendar days each occurrence covers, at least 1. DTEND is looked at first,
// DURATION only when there is no DTEND, and with neither the event takes one day.
std::optional<ReadError> EventReader::readDays(icalcomponent *event, const icaltimetype &start, const QDate &first,
                                               int &days) const
{
    days = 1;
    if (icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype endTime = icalproperty_get_dtend(end);
        const std::optional<QDate> last = dateOf(endTime);
        if (!last)
            return errorAt("DTEND",
                           QCoreApplication::translate("Interchange", "the end is not a date the calendar can show"));
        // From DTSTART 24 December to DTEND 27 December, both plain dates, gives 3 days: the 24th,
        // 25th and 26th.
        if (start.is_date) {
            // The end of an all-day event is the day after it.
            days = int(first.daysTo(*last));
        } else {
            // With times the day of the end counts too, unless the event stops at its first
            // moment: 24 December 18:00 to 26 December 00:00 moves the end to the 25th and gives 1
            // + 1 = 2 days. An event that starts and ends at the same midnight keeps its day.
            const bool atMidnight = !endTime.is_date && endTime.hour == 0 && endTime.minute == 0 && endTime.second == 0;
            days = int(first.daysTo(atMidnight && *last > first ? last->addDays(-1) : *last)) + 1;
        }
        if (days > MaxEventDays)
            return errorAt("DTEND", QCoreApplication::translate("Interchange", "the event lasts more than a year"));
    } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        if (start.is_date) {
            // Whole days, rounded down: P2D gives 2, PT36H gives 1.
            days = int(seconds / 86400);
        } else {
            const QDateTime from(first, QTime(start.hour, start.minute, start.second));
            const QDateTime to = from.addSecs(seconds);
            // The same midnight rule as for DTEND: 18:00 plus PT6H ends at 00:00 and covers one
            // day, 18:00 plus PT12H covers two.
            const bool atMidnight = to.time() == QTime(0, 0) && to.date() > first;
            days = int(first.daysTo(atMidnight ? to.date().addDays(-1) : to.date())) + 1;
        }
        if (days > MaxEventDays)
            return errorAt("DURATION", QCoreApplication::translate("Interchange", "the event lasts more than a year"));
    }
    // An end on or before the start, or an all-day event with a duration under a day, can give 0
    // or less, and the event would vanish from the result.
    days = std::max(days, 1);
    return std::nullopt;
}

// Collects the days on which the event starts, within the option years. The set sorts them and
// keeps a day once, however many rules or times of day lead to it. EXDATE comes last so that it
// also removes days that came from DTSTART or RDATE.
std::optional<ReadError> EventReader::expand(icalcomponent *event, const icaltimetype &start,
                                             std::set<QDate> &dates) const
{
    const auto inYears = [this](const QDate &date) {
        return date.year() >= m_options.firstYear && date.year() <= m_options.lastYear;
    };
    if (const auto first = dateOf(start); first && inYears(*first))
        dates.insert(*first);
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator *instances = icalrecur_iterator_new(icalproperty_get_rrule(property), start);
        if (!instances)
            return errorAt("RRULE", QCoreApplication::translate("Interchange", "the rule cannot be followed"));
        int steps = 0;
        for (icaltimetype next = icalrecur_iterator_next(instances); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(instances)) {
            // Occurrences come in rising order, so nothing after this one can fall within the
            // years. This also ends rules without COUNT or UNTIL.
            if (next.year > m_options.lastYear)
                break;
            // Steps count from the start, also in years before firstYear. A daily rule from 1900
            // needs about 46,000 to reach 2027; FREQ=SECONDLY uses up the limit in about 23 days.
            if (++steps > MaxRuleSteps) {
                icalrecur_iterator_free(instances);
                return errorAt("RRULE", QCoreApplication::translate("Interchange", "the rule gives too many dates"));
            }
            if (const auto date = dateOf(next); date && inYears(*date))
                dates.insert(*date);
        }
        icalrecur_iterator_free(instances);
    }
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        // RDATE holds either a time or a period, and a null time means a period. Of a period just
        // the start is taken.
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        const auto date = dateOf(icaltime_is_null_time(value.time) ? value.period.start : value.time);
        if (!date)
            return errorAt("RDATE",
                           QCoreApplication::translate("Interchange",
                                                       "a date of RDATE is not one the calendar can show"));
        if (inYears(*date))
            dates.insert(*date);
    }
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        // Compares days and not times. A day that is not in the set, or one the calendar cannot
        // show, changes nothing.
        if (const auto date = dateOf(icalproperty_get_exdate(property)))
            dates.erase(*date);
    }
    return std::nullopt;
}

// Turns the event into one holiday per day. Without a rule or extra dates the days are taken as
// they stand, whatever the option years. A plain yearly rule becomes recurring holidays, and other
// rules are written out through expand(). A cancelled event adds nothing and is no error.
std::optional<ReadError> EventReader::read(icalcomponent *event)
{
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return std::nullopt;
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return ReadError{m_lines[m_where.begin].number,
                         QCoreApplication::translate("Interchange", "the event has no start (DTSTART)")};
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    const std::optional<QDate> first = dateOf(start);
    if (!first)
        return errorAt("DTSTART",
                       QCoreApplication::translate("Interchange", "the start is not a date the calendar can show"));

    QString why;
    const char *summary = icalcomponent_get_summary(event);
    const auto description = DescriptionText::Clean(QString::fromUtf8(summary ? summary : ""), &why);
    if (!description)
        return errorAt("SUMMARY", why);

    // Stays in force when the event has no such property; of several, the last one counts.
    bool dayOff = m_options.dayOff;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(property), DayOffProperty) != 0)
            continue;
        const QByteArray value = QByteArray(icalproperty_get_x(property)).trimmed().toUpper();
        if (value != "TRUE" && value != "FALSE")
            return errorAt(
                DayOffProperty,
                QCoreApplication::translate("Interchange", "%1 is TRUE or FALSE").arg(QLatin1String(DayOffProperty)));
        dayOff = value == "TRUE";
    }

    int days = 1;
    if (auto error = readDays(event, start, *first, days))
        return error;

    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    const bool extraDates = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
    if (!rule && !extraDates) {
        for (int day = 0; day < days; ++day)
            add(*description, first->addDays(day), dayOff, false);
        return std::nullopt;
    }
    if (rule) {
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (recurrence.freq == ICAL_NO_RECURRENCE)
            return errorAt("RRULE", QCoreApplication::translate("Interchange", "the rule cannot be read"));
        const bool onlyRule = !icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY);
        // DTSTART 25 December, DTEND 27 December and RRULE:FREQ=YEARLY give two recurring
        // holidays, the 25th and the 26th. RDATE or EXDATE rule this out, because they make single
        // years differ.
        if (onlyRule && !extraDates && isEveryYearOnStart(recurrence, *first)) {
            for (int day = 0; day < days; ++day)
                add(*description, first->addDays(day), dayOff, true);
            return std::nullopt;
        }
    }
    std::set<QDate> dates;
    if (auto error = expand(event, start, dates))
        return error;
    for (const QDate &date : dates) {
        // The years limit the start days alone: two days from 31 December of lastYear run on into
        // 1 January.
        for (int day = 0; day < days; ++day)
            add(*description, date.addDays(day), dayOff, false);
    }
    return std::nullopt;
}

// libical returns the component itself when the text has one at the top, and wraps several in an
// XROOT. A lone VEVENT is therefore its own root.
std::vector<icalcomponent *> eventsOf(icalcomponent *root)
{
    std::vector<icalcomponent *> events;
    const auto collect = [&events](icalcomponent *calendar) {
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            events.push_back(event);
    };
    switch (icalcomponent_isa(root)) {
    case ICAL_VEVENT_COMPONENT:
        events.push_back(root);
        break;
    case ICAL_XROOT_COMPONENT:
        for (icalcomponent *calendar = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); calendar;
             calendar = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            collect(calendar);
        break;
    default:
        collect(root);
        break;
    }
    return events;
}

// icaltime_null_date() has its is_date flag set, so the property is written as a day without a
// time.
icaltimetype icalDate(const QDate &date)
{
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
}

} // namespace

ReadResult ReadICalendar(const QByteArray &bytes, const ImportOptions &options)
{
    ReadResult result;
    if (auto error = Utf8Text::FirstInvalidLine(bytes)) {
        result.error = ReadError{*error, QCoreApplication::translate("Interchange", "the line is not UTF-8 text")};
        return result;
    }
    const std::vector<Line> lines = logicalLines(bytes);
    std::vector<EventLines> eventLines;
    if (auto error = checkStructure(lines, eventLines)) {
        result.error = error;
        return result;
    }
    icalcomponent *root = icalparser_parse_string(bytes.constData() + Utf8Text::BomLength(bytes));
    if (!root) {
        result.error = ReadError{0, QCoreApplication::translate("Interchange", "it cannot be read as iCalendar")};
        return result;
    }
    // libical carries on past lines it cannot read, so errors have to be looked for before any
    // event is used. The tree is freed after locateParseError(), which still walks it.
    if (icalcomponent_count_errors(root) > 0) {
        result.error = locateParseError(lines, root);
        icalcomponent_free(root);
        return result;
    }
    const std::vector<icalcomponent *> events = eventsOf(root);
    // Index i has to mean the same event on both sides, or errors would name wrong lines. Two
    // VEVENTs without a calendar around them differ: checkStructure() counts 2, eventsOf() finds 0
    // under the XROOT.
    if (events.size() != eventLines.size()) {
        result.error = ReadError{0, QCoreApplication::translate("Interchange", "its events cannot be told apart")};
    } else {
        for (size_t i = 0; i < events.size() && !result.error; ++i)
            result.error = EventReader(lines, eventLines[i], options, result.holidays).read(events[i]);
    }
    icalcomponent_free(root);
    return result;
}

// The same description, date and recurrence give the same UID in every export. DayOff is left out,
// so changing it keeps the UID. The separator byte keeps the fields apart, and the 24 hex digits
// are the first 96 bits of the hash.
QString HolidayUid(const Holiday &holiday)
{
    QByteArray key = holiday.Description.toUtf8();
    key += '\x1f';
    key += holiday.Date ? holiday.Date->toString(Qt::ISODate).toLatin1() : QByteArray();
    key += holiday.Recurring ? "\x1fR" : "\x1f-";
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24);
    return QStringLiteral("orvan-") + QString::fromLatin1(hash);
}

// Each component or property belongs to the one it is added to, so freeing the calendar at the end
// frees them all. Undated holidays are counted and skipped.
WriteResult WriteICalendar(const std::vector<Holiday> &holidays, const QDateTime &stamp)
{
    WriteResult result;
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Orvan//Orvan Calendar//EN"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype dtstamp = icaltime_from_timet_with_zone(time_t(stamp.toSecsSinceEpoch()), 0,
                                                               icaltimezone_get_utc_timezone());
    icalrecurrencetype yearly;
    // Has to come before the fields are set: it puts the end marker in the BY lists, which would
    // otherwise hold undefined values.
    icalrecurrencetype_clear(&yearly);
    yearly.freq = ICAL_YEARLY_RECURRENCE;
    // Two equal holidays would give one UID twice; the second gets a number.
    QHash<QString, int> uses;
    for (const Holiday &holiday : holidays) {
        if (!holiday.Date) {
            ++result.undated;
            continue;
        }
        QString uid = HolidayUid(holiday);
        // Three equal holidays get the plain UID, then "-2" and "-3", in list order.
        if (const int use = ++uses[uid]; use > 1)
            uid += QLatin1Char('-') + QString::number(use);
        uid += QStringLiteral("@calendar.orvan");
        icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(dtstamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(icalDate(*holiday.Date)));
        // DTEND is the day after, so 25 December is written with the 26th and readDays() gets 1
        // day back.
        icalcomponent_add_property(event, icalproperty_new_dtend(icalDate(holiday.Date->addDays(1))));
        icalcomponent_add_property(event, icalproperty_new_summary(holiday.Description.toUtf8().constData()));
        if (holiday.Recurring)
            icalcomponent_add_property(event, icalproperty_new_rrule(yearly));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalproperty *dayOff = icalproperty_new_x(holiday.DayOff ? "TRUE" : "FALSE");
        icalproperty_set_x_name(dayOff, DayOffProperty);
        icalcomponent_add_property(event, dayOff);
        icalcomponent_add_component(calendar, event);
        ++result.written;
    }
    // The _r form hands the buffer to the caller; the bytes are copied before it is freed.
    char *text = icalcomponent_as_ical_string_r(calendar);
    result.bytes = QByteArray(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return result;
}
