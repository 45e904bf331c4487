/*
 * Turns one event parsed by libical into holidays, one for each day it covers. read() first notes
 * what identifies the event and whether it is cancelled, then checks the start, the text and the
 * day-off mark, and has readDays() work out the length. An event without a rule or extra dates
 * gives its own days; a plain yearly rule on the start's day gives recurring holidays; otherwise
 * expand() gathers the starting days within the import's years. The holidays go to m_out, the
 * counts and marks to m_facts, and errors return with a line of the file.
 */
#include "interchange/icalendarevent.h"

#include "interchange/descriptiontext.h"
#include "interchange/icalendarfile.h"

#include <QCoreApplication>
#include <QDateTime>

// "dtstart;VALUE=DATE:20251225" gives "DTSTART". A line with neither a colon nor a semicolon is
// taken whole.
QByteArray PropertyName(const QByteArray &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != ':' && text[end] != ';')
        ++end;
    return text.left(end).trimmed().toUpper();
}

namespace {

// Takes the day as written, without its time and without changing time zones. A missing date and
// one the calendar cannot show both give nothing.
std::optional<QDate> dateOf(const icaltimetype &time)
{
    if (icaltime_is_null_time(time))
        return std::nullopt;
    const QDate date(time.year, time.month, time.day);
    if (!DescriptionText::UsableDate(date))
        return std::nullopt;
    return date;
}

// libical ends these lists with ICAL_RECURRENCE_ARRAY_MAX, so the mark in first place means the
// rule part is absent.
bool isEmptyRule(const short *values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// An absent part passes too. For a start in December, BYMONTH=12 passes and BYMONTH=6,12 does not.
bool isOnly(const short *values, int value)
{
    return isEmptyRule(values) || (values[0] == value && values[1] == ICAL_RECURRENCE_ARRAY_MAX);
}

// FREQ=YEARLY with nothing that moves it off the start's month and day, and no end.
bool isEveryYearOnStart(const icalrecurrencetype &rule, const QDate &start)
{
    // A rule that names no calendar counts as Gregorian. With a start on 25 December,
    // BYMONTH=12;BYMONTHDAY=25 still passes, while INTERVAL=2, COUNT or BYDAY does not.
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

} // namespace

int EventReader::lineOf(const char *property) const
{
    int depth = 0;
    // The first and last lines are the event's own BEGIN and END. Depth keeps out nested parts
    // such as an alarm, which may have a DURATION or SUMMARY of its own.
    for (size_t i = 1; i + 1 < m_lines.size(); ++i) {
        const QByteArray name = PropertyName(m_lines[i].text);
        if (name == "BEGIN")
            ++depth;
        else if (name == "END")
            --depth;
        else if (depth == 0 && name == property)
            return m_lines[i].number;
    }
    return m_lines.front().number;
}

void EventReader::add(const QString &description, const QDate &date, bool dayOff, bool recurring)
{
    Holiday holiday;
    holiday.Description = description;
    holiday.Date = date;
    holiday.DayOff = dayOff;
    holiday.Recurring = recurring;
    holiday.MonthDay = MonthDayOf(date);
    m_out.push_back(std::move(holiday));
}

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
        // From 24 to 26 December this gives 2 days, the 24th and the 25th.
        if (start.is_date) {
            // The end of an all-day event is the day after it.
            days = int(first.daysTo(*last));
        } else {
            // An end at midnight does not use up the new day: 24 December 20:00 to 25 December
            // 00:00 is 1 day, to 01:00 it is 2. The test against the first day keeps an event that
            // starts and ends at the same midnight from ending before it starts.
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
    // An all-day end on the start's day gives 0 and an earlier end can give less; the event still
    // counts as one day.
    days = std::max(days, 1);
    return std::nullopt;
}

// Gathers only the days on which instances start. The set drops a day given twice, as when a rule
// repeats the start, and keeps the days in order.
std::optional<ReadError> EventReader::expand(icalcomponent *event, const icaltimetype &start, std::set<QDate> &dates)
{
    const auto inYears = [this](const QDate &date) {
        return date.year() >= m_options.firstYear && date.year() <= m_options.lastYear;
    };
    if (const auto first = dateOf(start); first && inYears(*first))
        dates.insert(*first);
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(property);
        icalrecur_iterator *instances = icalrecur_iterator_new(rule, start);
        if (!instances)
            return errorAt("RRULE", QCoreApplication::translate("Interchange", "the rule cannot be followed"));
        // The dates after the years are counted only where the rule ends.
        const bool ends = rule.count > 0 || !icaltime_is_null_time(rule.until);
        int steps = 0;
        for (icaltimetype next = icalrecur_iterator_next(instances); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(instances)) {
            // A daily rule without an end stops here at the first day past the last year. One with
            // an end runs on so that its later dates are counted, until the limit of steps stops
            // it quietly.
            if (next.year > m_options.lastYear && (!ends || steps > MaxRuleSteps))
                break;
            // Within the years the limit is an error, since stopping would lose holidays. The
            // iterator is freed first, as this return skips the call below.
            if (++steps > MaxRuleSteps && next.year <= m_options.lastYear) {
                icalrecur_iterator_free(instances);
                return errorAt("RRULE", QCoreApplication::translate("Interchange", "the rule gives too many dates"));
            }
            if (const auto date = dateOf(next); date && inYears(*date))
                dates.insert(*date);
            else
                ++m_facts.outside;
        }
        icalrecur_iterator_free(instances);
    }
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        // An RDATE may hold a period instead of a time; then its start is the day.
        const auto date = dateOf(icaltime_is_null_time(value.time) ? value.period.start : value.time);
        if (!date)
            return errorAt("RDATE",
                           QCoreApplication::translate("Interchange",
                                                       "a date of RDATE is not one the calendar can show"));
        if (inYears(*date))
            dates.insert(*date);
        else
            ++m_facts.outside;
    }
    // This comes last, so that it also takes off days from the start and RDATE. Only the day is
    // compared, and a date that cannot be read takes nothing off.
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        if (const auto date = dateOf(icalproperty_get_exdate(property)))
            dates.erase(*date);
    }
    return std::nullopt;
}

std::optional<ReadError> EventReader::read(icalcomponent *event)
{
    // Noted before the check for a cancelled event, which returns early and needs no DTSTART.
    if (const char *uid = icalcomponent_get_uid(event))
        m_facts.uid = uid;
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        m_facts.recurrenceId = dateOf(icalcomponent_get_recurrenceid(event));
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        m_facts.cancelled = true;
        return std::nullopt;
    }
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return ReadError{m_lines.front().number,
                         QCoreApplication::translate("Interchange", "the event has no start (DTSTART)")};
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    const std::optional<QDate> first = dateOf(start);
    // A real date outside the calendar's years gets a message that names it; one that is no date
    // at all falls to the next check.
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
        // The import's years do not apply here: an event without a rule gives its days whenever
        // they are.
        for (int day = 0; day < days; ++day)
            add(*description, first->addDays(day), dayOff, false);
        return std::nullopt;
    }
    if (rule) {
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (recurrence.freq == ICAL_NO_RECURRENCE)
            return errorAt("RRULE", QCoreApplication::translate("Interchange", "the rule cannot be read"));
        for (icalproperty *each = rule; each; each = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
            m_facts.frequent = m_facts.frequent || icalproperty_get_rrule(each).freq != ICAL_YEARLY_RECURRENCE;
        const bool onlyRule = !icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY);
        if (onlyRule && !extraDates && isEveryYearOnStart(recurrence, *first)) {
            // A two-day event becomes two yearly holidays, one for each day.
            for (int day = 0; day < days; ++day)
                add(*description, first->addDays(day), dayOff, true);
            return std::nullopt;
        }
    }
    std::set<QDate> dates;
    if (auto error = expand(event, start, dates))
        return error;
    for (const QDate &date : dates) {
        // Only the first day was held to the import's years, so an event from 31 December of the
        // last year keeps its 1 January.
        for (int day = 0; day < days; ++day)
            add(*description, date.addDays(day), dayOff, false);
    }
    return std::nullopt;
}
