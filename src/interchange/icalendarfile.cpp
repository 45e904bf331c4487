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

// Logical lines, one at a time. A line that starts with a blank continues the
// one before (RFC 5545, 3.1); the fold is undone by octets, so that a fold
// inside a UTF-8 sequence joins the character again.
class LineSource
{
public:
    explicit LineSource(QByteArrayView bytes)
        : m_bytes(bytes)
        , m_pos(Utf8Text::BomLength(bytes))
    {}

    bool next(Line &line)
    {
        if (m_pos >= m_bytes.size())
            return false;
        line.number = m_number + 1;
        line.text = physical().toByteArray();
        while (m_pos < m_bytes.size() && (m_bytes[m_pos] == ' ' || m_bytes[m_pos] == '\t'))
            line.text += physical().sliced(1);
        return true;
    }

private:
    QByteArrayView physical()
    {
        qsizetype end = m_bytes.indexOf('\n', m_pos);
        if (end < 0)
            end = m_bytes.size();
        qsizetype stop = end;
        if (stop > m_pos && m_bytes[stop - 1] == '\r')
            --stop;
        const QByteArrayView text = m_bytes.sliced(m_pos, stop - m_pos);
        m_pos = end + 1;
        ++m_number;
        return text;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    int m_number = 0;
};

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

// Google and Apple write "DESCRIPTION:" for an empty text; libical refuses it,
// and an empty value says no more than a property left out.
bool hasEmptyValue(const QByteArray &text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted)
            return QByteArrayView(text).sliced(i + 1).trimmed().isEmpty();
    }
    return false;
}

QString shown(const QByteArray &text)
{
    QString line = QString::fromUtf8(text.left(240));
    if (line.size() > 60)
        line = line.left(57) + QStringLiteral("...");
    return line;
}

ReadError unreadable(const Line &line)
{
    return {
        line.number,
        QCoreApplication::translate("Interchange", "\"%1\" cannot be read as an iCalendar line").arg(shown(line.text))};
}

bool readable(const QByteArray &text)
{
    icalproperty *property = icalproperty_new_from_string(text.constData());
    if (property)
        icalproperty_free(property);
    return property != nullptr;
}

// libical marks a line of the event it cannot read; this finds the line.
ReadError locateParseError(const std::vector<Line> &lines, icalcomponent *event)
{
    for (const Line &line : lines) {
        const QByteArray name = nameOf(line.text);
        if (name != "BEGIN" && name != "END" && !readable(line.text))
            return unreadable(line);
    }
    QString detail;
    std::vector<icalcomponent *> pending{event};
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
    return {lines.front().number,
            QCoreApplication::translate("Interchange", "the event cannot be read as iCalendar (%1)").arg(detail)};
}

std::optional<QDate> dateOf(const icaltimetype &time)
{
    if (icaltime_is_null_time(time))
        return std::nullopt;
    const QDate date(time.year, time.month, time.day);
    if (!DescriptionText::UsableDate(date))
        return std::nullopt;
    return date;
}

bool isEmptyRule(const short *values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

bool isOnly(const short *values, int value)
{
    return isEmptyRule(values) || (values[0] == value && values[1] == ICAL_RECURRENCE_ARRAY_MAX);
}

// FREQ=YEARLY with nothing that moves it off the start's month and day, and no end.
bool isEveryYearOnStart(const icalrecurrencetype &rule, const QDate &start)
{
    const bool gregorian = !rule.rscale || qstricmp(rule.rscale, "GREGORIAN") == 0;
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

class EventReader
{
public:
    // lines: the event's own, from its BEGIN to its END.
    EventReader(const std::vector<Line> &lines, const ImportOptions &options, std::vector<Holiday> &out)
        : m_lines(lines)
        , m_options(options)
        , m_out(out)
    {}

    std::optional<ReadError> read(icalcomponent *event);

private:
    // The line of the event's own property (not one of an alarm inside it).
    int lineOf(const char *property) const
    {
        int depth = 0;
        for (size_t i = 1; i + 1 < m_lines.size(); ++i) {
            const QByteArray name = nameOf(m_lines[i].text);
            if (name == "BEGIN")
                ++depth;
            else if (name == "END")
                --depth;
            else if (depth == 0 && name == property)
                return m_lines[i].number;
        }
        return m_lines.front().number;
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
    const ImportOptions &m_options;
    std::vector<Holiday> &m_out;
};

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
        if (start.is_date) {
            // The end of an all-day event is the day after it.
            days = int(first.daysTo(*last));
        } else {
            const bool atMidnight = !endTime.is_date && endTime.hour == 0 && endTime.minute == 0 && endTime.second == 0;
            days = int(first.daysTo(atMidnight && *last > first ? last->addDays(-1) : *last)) + 1;
        }
        if (days > MaxEventDays)
            return errorAt("DTEND", QCoreApplication::translate("Interchange", "the event lasts more than a year"));
    } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        if (start.is_date) {
            days = int(seconds / 86400);
        } else {
            const QDateTime from(first, QTime(start.hour, start.minute, start.second));
            const QDateTime to = from.addSecs(seconds);
            const bool atMidnight = to.time() == QTime(0, 0) && to.date() > first;
            days = int(first.daysTo(atMidnight ? to.date().addDays(-1) : to.date())) + 1;
        }
        if (days > MaxEventDays)
            return errorAt("DURATION", QCoreApplication::translate("Interchange", "the event lasts more than a year"));
    }
    days = std::max(days, 1);
    return std::nullopt;
}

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
            if (next.year > m_options.lastYear)
                break;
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
        if (const auto date = dateOf(icalproperty_get_exdate(property)))
            dates.erase(*date);
    }
    return std::nullopt;
}

std::optional<ReadError> EventReader::read(icalcomponent *event)
{
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return std::nullopt;
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return ReadError{m_lines.front().number,
                         QCoreApplication::translate("Interchange", "the event has no start (DTSTART)")};
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    const std::optional<QDate> first = dateOf(start);
    if (const QDate written(start.year, start.month, start.day); !first && written.isValid())
        return errorAt("DTSTART", DescriptionText::OutOfRangeText(written));
    if (!first)
        return errorAt("DTSTART",
                       QCoreApplication::translate("Interchange", "the start is not a date the calendar can show"));

    QString why;
    const char *summary = icalcomponent_get_summary(event);
    const auto description = DescriptionText::Clean(QString::fromUtf8(summary ? summary : ""), &why);
    if (!description)
        return errorAt("SUMMARY", why);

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
        for (int day = 0; day < days; ++day)
            add(*description, date.addDays(day), dayOff, false);
    }
    return std::nullopt;
}

// A rule for the bytes of one logical line: libical's reader takes time that
// grows with the square of a line's length, ours need not, but no holiday
// needs more.
constexpr qsizetype MaxLineBytes = 64 * 1024 * 1024;

// The file line by line: the nesting of BEGIN and END checked as it goes, and
// each event of a calendar given to libical and read into holidays on its own,
// so that no more than one event's tree is ever held.
class CalendarReader
{
public:
    CalendarReader(const ImportOptions &options, std::vector<Holiday> &out)
        : m_options(options)
        , m_out(out)
    {}

    std::optional<ReadError> add(Line &line);
    std::optional<ReadError> finish() const;

private:
    struct Open
    {
        QByteArray component;
        int number;
    };
    std::optional<ReadError> begin(const Line &line);
    std::optional<ReadError> end(const Line &line);
    std::optional<ReadError> readEvent();
    ReadError neverEnded() const
    {
        return {m_open.back().number,
                QCoreApplication::translate("Interchange", "BEGIN:%1 is never ended")
                    .arg(QString::fromUtf8(m_open.back().component))};
    }

    const ImportOptions &m_options;
    std::vector<Holiday> &m_out;
    std::vector<Open> m_open;
    bool m_any = false;
    // The depth of the event being read, 0 outside one, and its lines.
    size_t m_eventDepth = 0;
    std::vector<Line> m_event;
};

std::optional<ReadError> CalendarReader::add(Line &line)
{
    if (QByteArrayView(line.text).trimmed().isEmpty())
        return std::nullopt;
    if (line.text.size() > MaxLineBytes)
        return ReadError{line.number,
                         QCoreApplication::translate("Interchange", "the line is longer than %1 MB")
                             .arg(MaxLineBytes / (1024 * 1024))};
    if (const auto fault = Utf8Text::FirstFault(line.text, line.number))
        return ReadError{fault->line, Utf8Text::FaultText(*fault)};
    const QByteArray name = nameOf(line.text);
    if (name == "BEGIN")
        return begin(line);
    if (name == "END")
        return end(line);
    if (m_open.empty())
        return ReadError{line.number,
                         QCoreApplication::translate("Interchange",
                                                     "\"%1\" stands outside BEGIN:VCALENDAR and END:VCALENDAR")
                             .arg(shown(line.text))};
    if (hasEmptyValue(line.text))
        return std::nullopt;
    if (m_eventDepth > 0)
        m_event.push_back(std::move(line));
    else if (!readable(line.text))
        return unreadable(line);
    return std::nullopt;
}

std::optional<ReadError> CalendarReader::begin(const Line &line)
{
    const QByteArray component = componentOf(line.text);
    const bool inCalendar = m_open.empty() || m_open.back().component == "VCALENDAR";
    m_open.push_back({component, line.number});
    m_any = true;
    if (m_eventDepth == 0 && component == "VEVENT" && inCalendar)
        m_eventDepth = m_open.size();
    if (m_eventDepth > 0)
        m_event.push_back(line);
    return std::nullopt;
}

std::optional<ReadError> CalendarReader::end(const Line &line)
{
    const QByteArray component = componentOf(line.text);
    const bool endsAnOuter = std::any_of(m_open.cbegin(), m_open.cend(),
                                         [&component](const Open &o) { return o.component == component; });
    if (!m_open.empty() && m_open.back().component != component && endsAnOuter)
        return neverEnded();
    if (m_open.empty())
        return ReadError{
            line.number,
            QCoreApplication::translate("Interchange", "END:%1 without BEGIN:%1").arg(QString::fromUtf8(component))};
    if (m_open.back().component != component)
        return ReadError{line.number,
                         QCoreApplication::translate("Interchange", "END:%1 where END:%2 is due")
                             .arg(QString::fromUtf8(component), QString::fromUtf8(m_open.back().component))};
    if (m_eventDepth > 0)
        m_event.push_back(line);
    const bool endsTheEvent = m_open.size() == m_eventDepth;
    m_open.pop_back();
    if (!endsTheEvent)
        return std::nullopt;
    m_eventDepth = 0;
    auto error = readEvent();
    m_event.clear();
    return error;
}

std::optional<ReadError> CalendarReader::readEvent()
{
    icalparser *parser = icalparser_new();
    icalcomponent *event = nullptr;
    for (Line &line : m_event) {
        if (icalcomponent *done = icalparser_add_line(parser, line.text.data()))
            event = done;
    }
    icalparser_free(parser);
    if (!event)
        return ReadError{m_event.front().number,
                         QCoreApplication::translate("Interchange", "the event cannot be read as iCalendar")};
    std::optional<ReadError> error;
    if (icalcomponent_count_errors(event) > 0 || icalcomponent_isa(event) != ICAL_VEVENT_COMPONENT)
        error = locateParseError(m_event, event);
    else
        error = EventReader(m_event, m_options, m_out).read(event);
    icalcomponent_free(event);
    return error;
}

std::optional<ReadError> CalendarReader::finish() const
{
    if (!m_open.empty())
        return neverEnded();
    if (!m_any)
        return ReadError{0, QCoreApplication::translate("Interchange", "it holds no iCalendar data (BEGIN:VCALENDAR)")};
    return std::nullopt;
}

} // namespace

ReadResult ReadICalendar(const QByteArray &bytes, const ImportOptions &options)
{
    ReadResult result;
    CalendarReader reader(options, result.holidays);
    LineSource source(bytes);
    for (Line line; !result.error && source.next(line);)
        result.error = reader.add(line);
    if (!result.error)
        result.error = reader.finish();
    return result;
}
