/*
 * Counts working days between two dates, finds the n-th working day from a date, and lists the
 * holidays of a range. Weekday arithmetic gives the number of working weekdays, and the days off
 * falling on them are subtracted. That second number comes from daysOff, which first refreshes the
 * recurring months and days and then runs the dated query, since the query needs their text to
 * leave them out. Searching for a day repeats such counts over growing spans. For a file the
 * counts use record sets owned here; on a server they share the service's one set, so each result
 * must be read out before the next query.
 */
#include "holidaydata/workingdays.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holiday.h"
#include "holidaydata/recordset/recordset.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

using namespace HolidayFields;

// Both ends belong to the range. search also uses them to work out how many steps are left before
// the calendar ends.
const QDate FirstDay(100, 1, 1);
const QDate LastDay(9999, 12, 31);

const char *const ShortNames[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

bool inRange(const QDate &day)
{
    return day.isValid() && day >= FirstDay && day <= LastDay;
}

// The text is also the mark by which isOutOfRange tells this failure from a database fault with
// the same code, so both must use this constant.
const QString OutOfRangeText = QStringLiteral("the working day lies outside 0100-01-01 to 9999-12-31");

DatabaseStatus outOfRange()
{
    return DatabaseStatus::failure(DatabaseStatus::Code::Failed, OutOfRangeText);
}

bool isServer(const DatabaseEngine &engine)
{
    return engine.driverName() == QLatin1String("QPSQL");
}

// The distinct dated days off from ? to ? whose weekday is in the first text
// and whose month and day are not in the second (the recurring days off, which
// are placed by arithmetic instead).
QString datedDaysOffSql(const DatabaseEngine &engine)
{
    const QString weekday = isServer(engine) ? QStringLiteral("strpos(?, to_char(Date, 'D')) > 0")
                                             : QStringLiteral("instr(?, strftime('%w', Date)) > 0");
    const QString find = isServer(engine) ? QStringLiteral("strpos") : QStringLiteral("instr");
    // The placeholders are, in order, first day, last day, weekday digits and recurring days;
    // daysOff binds them by position. The bars make whole entries match: 25 December is sought as
    // "|12-25|" in "|01-01|12-25|", found, and left out. With no recurring days the text is "|",
    // which contains no entry, so every date passes.
    return QStringLiteral("Select Count(Distinct Date) As Days from ") + Table
        + QStringLiteral(" Where (Date>=? and Date<=?) and ") + engine.isYes(DayOff) + QStringLiteral(" and ") + weekday
        + QStringLiteral(" and ") + find + QStringLiteral("(?, '|' || ") + engine.monthAndDay(Date)
        + QStringLiteral(" || '|') = 0");
}

// The working weekdays as the query's weekday expression writes them: '0'
// (Sunday) to '6' in SQLite, '1' (Sunday) to '7' on the server.
QString weekdayDigits(const WorkingWeek &week, const DatabaseEngine &engine)
{
    QString digits;
    for (int day = 1; day <= 7; ++day) {
        // The remainder turns Qt's Sunday, 7, into 0. Monday to Friday gives "12345" for SQLite
        // and "23456" for the server.
        if (week.works(day))
            digits += QString::number(day % 7 + (isServer(engine) ? 1 : 0));
    }
    return digits;
}

// A recurring holiday's day in a year, from its month and day in the reference year
// (where 29 February's is 1 March already).
QDate placeIn(int year, const QDate &monthDay)
{
    return QDate(year, monthDay.month(), monthDay.day());
}

} // namespace

// Bits above Sunday's are dropped first: 0x81 leaves Monday alone, while 0x80 leaves nothing and
// gives the default. The mask is thus never empty, which addWeekdays needs for its division and
// for its loop to end.
WorkingWeek::WorkingWeek(unsigned mask)
    : m_mask((mask & AllMask) != 0 ? mask & AllMask : DefaultMask)
{}

std::optional<WorkingWeek> WorkingWeek::fromText(const QString &text)
{
    unsigned mask = 0;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // A run of commas and blanks is one separator, so "Mon, Tue" gives two words and no empty one.
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        const QString lower = word.toLower();
        bool known = false;
        for (int day = 1; day <= 7; ++day) {
            // The C locale keeps the names English whatever the user's language. A day named twice
            // sets the same bit again, but a single unknown word rejects the whole text.
            const QString name = QLocale::c().dayName(day).toLower();
            if (lower == QLatin1String(ShortNames[day - 1]) || lower == name) {
                mask |= 1U << (day - 1);
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
    }
    if (mask == 0)
        return std::nullopt;
    return WorkingWeek(mask);
}

QString WorkingWeek::text() const
{
    QStringList days;
    for (int day = 1; day <= 7; ++day) {
        if (works(day))
            days << QLocale::c().dayName(day, QLocale::ShortFormat);
    }
    return days.join(QLatin1Char(','));
}

int WorkingWeek::daysPerWeek() const
{
    int count = 0;
    for (int day = 1; day <= 7; ++day)
        count += works(day) ? 1 : 0;
    return count;
}

// Any seven days in a row hold each weekday once, so whole weeks are multiplied and only the rest
// is looked at. Monday to the Wednesday of the next week is 10 days: one week gives 5, the days at
// offsets 7, 8 and 9 give 3, together 8 for Monday to Friday.
qint64 WorkingWeek::weekdaysBetween(const QDate &first, const QDate &last) const
{
    if (first > last)
        return 0;
    const qint64 days = first.daysTo(last) + 1;
    qint64 count = days / 7 * daysPerWeek();
    for (qint64 i = days / 7 * 7; i < days; ++i)
        count += works(first.addDays(i)) ? 1 : 0;
    return count;
}

QDate WorkingWeek::addWeekdays(const QDate &day, qint64 n) const
{
    if (n == 0)
        return day;
    const int step = n > 0 ? 1 : -1;
    const qint64 wanted = n > 0 ? n : -n;
    // Whole weeks at once; the last one (1 to 7 working days) day by day.
    const qint64 weeks = (wanted - 1) / daysPerWeek();
    QDate at = day.addDays(step * weeks * 7);
    qint64 left = wanted - weeks * daysPerWeek();
    while (left > 0) {
        at = at.addDays(step);
        left -= works(at) ? 1 : 0;
    }
    return at;
}

WorkingWeekSetting WorkingWeekFromSetting(const std::optional<QString> &value)
{
    // A missing key is normal and gives the default week without a warning. A key with an empty
    // value names no day and does warn.
    if (!value)
        return {};
    if (const auto week = WorkingWeek::fromText(*value))
        return {*week, QString()};
    // Both texts go in with one arg call, so a "%2" inside the user's value is not taken for a
    // placeholder.
    return {WorkingWeek(),
            QStringLiteral("\"Working Days=%1\" is no set of weekdays (such as Mon,Tue,Wed,Thu,Fri); %2 is used")
                .arg(*value, WorkingWeek().text())};
}

std::optional<QDate> IsoDay(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Exactly yyyy-MM-dd: Qt's ISO form also reads a time after the date.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    // The form alone lets 2027-02-30 through; it is no valid date, so inRange turns it down.
    if (!form.match(trimmed).hasMatch() || !inRange(day))
        return std::nullopt;
    return day;
}

WorkingDays::WorkingDays(HolidayService &service, const WorkingWeek &week)
    : m_service(service)
    , m_week(week)
{
    // On a server both pointers stay null, which records takes as the sign to use the service's
    // set.
    if (!service.engine().isFile())
        return;
    m_counts = std::make_unique<RecordSet>(service.engine());
    m_recurringSet = std::make_unique<RecordSet>(service.engine());
    m_counts->setDatabaseName(service.databaseName());
    m_recurringSet->setDatabaseName(service.databaseName());
}

RecordSet &WorkingDays::records(const std::unique_ptr<RecordSet> &own)
{
    return own ? *own : m_service.serverRecords();
}

// Defined here because destroying the unique_ptr members needs the complete RecordSet, which the
// header only declares.
WorkingDays::~WorkingDays() = default;

bool WorkingDays::isOutOfRange(const DatabaseStatus &status)
{
    return status.code == DatabaseStatus::Code::Failed && status.cause == OutOfRangeText;
}

// Fills m_recurring and m_recurringText, which belong together: one places the recurring days off,
// the other keeps them out of the dated query.
DatabaseStatus WorkingDays::readRecurringDaysOff()
{
    // Read again only when the file may have changed; a server always.
    RecordSet &set = records(m_recurringSet);
    if (m_recurringRead && set.tracksChanges() && !set.changedElsewhere())
        return DatabaseStatus();
    const DatabaseEngine &engine = m_service.engine();
    set.setRecordSource(QStringLiteral("Select Distinct ") + engine.monthAndDay(Date) + QStringLiteral(" As Md from ")
                        + Table + QStringLiteral(" Where ") + engine.isYes(Recurring) + QStringLiteral(" and ")
                        + engine.isYes(DayOff) + QStringLiteral(" and Date Is Not Null"));
    const DatabaseStatus status = set.refresh();
    // Set only by a successful read, so that after a failure the next call reads again rather than
    // trusting older days.
    m_recurringRead = status.ok();
    if (!status)
        return status;
    m_recurring.clear();
    for (int row = 0; row < set.recordCount(); ++row) {
        // A leap year reads 02-29, which the reference year rolls to 1 March.
        const QDate day = QDate::fromString(QStringLiteral("2000-") + set.fieldAt(row, QStringLiteral("Md")).toString(),
                                            Qt::ISODate);
        if (day.isValid())
            m_recurring.push_back(MonthDayOf(day));
    }
    set.releaseRows();
    // The dated query leaves out these months and days: the placements count them.
    std::sort(m_recurring.begin(), m_recurring.end());
    m_recurring.erase(std::unique(m_recurring.begin(), m_recurring.end()), m_recurring.end());
    m_recurringText = QStringLiteral("|");
    for (const QDate &day : m_recurring)
        m_recurringText += day.toString(QStringLiteral("MM-dd|"));
    return status;
}

// Adds two counts that do not overlap: dated days off outside the recurring months and days, and
// the recurring ones placed in each year. Both skip weekdays the week leaves out, because
// weekdaysBetween has not counted those either.
DatabaseStatus WorkingDays::daysOff(const QDate &first, const QDate &last, qint64 &count)
{
    count = 0;
    // Must come before the query below, which binds m_recurringText. On a server both also use the
    // same record set.
    if (const DatabaseStatus status = readRecurringDaysOff(); !status)
        return status;
    const DatabaseEngine &engine = m_service.engine();
    RecordSet &counts = records(m_counts);
    counts.setRecordSource(datedDaysOffSql(engine),
                           {engine.toStored(Kind::Date, first), engine.toStored(Kind::Date, last),
                            weekdayDigits(m_week, engine), m_recurringText});
    const DatabaseStatus status = counts.refresh();
    if (!status)
        return status;
    count = counts.fieldAt(0, QStringLiteral("Days")).toLongLong();
    // The first and last years may be covered only in part, so each placement is checked against
    // the range. From 2026-12-20 to 2027-01-05, with 1 January and 25 December recurring and a
    // Monday to Friday week, 2026 adds its 25 December and 2027 its 1 January, both Fridays.
    for (int year = first.year(); year <= last.year(); ++year) {
        for (const QDate &monthDay : m_recurring) {
            const QDate day = placeIn(year, monthDay);
            count += day >= first && day <= last && m_week.works(day) ? 1 : 0;
        }
    }
    return status;
}

HolidayAnswer<qint64> WorkingDays::between(const QDate &first, const QDate &last)
{
    // daysOff needs its days in order, so a reversed range is swapped, counted as usual and
    // negated. Friday back to Monday of the same week is -5 without holidays.
    const bool reversed = first > last;
    const QDate from = reversed ? last : first;
    const QDate to = reversed ? first : last;
    qint64 off = 0;
    HolidayAnswer<qint64> answer{daysOff(from, to, off), 0};
    if (answer)
        answer.value = (m_week.weekdaysBetween(from, to) - off) * (reversed ? -1 : 1);
    return answer;
}

// Needs n other than 0, which add sees to, and writes found only on success.
DatabaseStatus WorkingDays::search(const QDate &day, qint64 n, QDate &found)
{
    // f(j): the working days among the j working weekdays next to day, in the
    // direction of n. It grows by at most one a step, so from f(j) < |n| the
    // answer is at least |n| - f(j) steps on: the search steps that far, faster
    // when holidays keep it from arriving, and halves what it overshot. Each
    // count starts at the last step known to fall short, so that the queries
    // together read about the span once or twice, not once for every step.
    const qint64 wanted = n > 0 ? n : -n;
    const int sign = n > 0 ? 1 : -1;
    qint64 at = 0; // the last step counted with f(at) < wanted
    qint64 atValue = 0;
    // Counts only the stretch after step at and adds it to atValue, so j must not lie before at.
    // Going backwards, the ends are swapped to give daysOff its days in order.
    auto f = [&](qint64 j, qint64 &value) {
        const QDate from = m_week.addWeekdays(day, sign * at);
        const QDate to = m_week.addWeekdays(day, sign * j);
        if (!inRange(to))
            return outOfRange();
        qint64 off = 0;
        const DatabaseStatus status = sign > 0 ? daysOff(from.addDays(1), to, off) : daysOff(to, from.addDays(-1), off);
        value = atValue + (j - at) - off;
        return status;
    };
    // The last step that stays inside the calendar's range.
    const qint64 most = sign > 0 ? m_week.weekdaysBetween(day.addDays(1), LastDay)
                                 : m_week.weekdaysBetween(FirstDay, day.addDays(-1));
    // True without a query: j weekdays hold at most j working days. If no day off intervenes, the
    // first count at hi = wanted succeeds, lo and hi are neighbours, and the halving is skipped.
    qint64 lo = wanted - 1; // f(lo) < wanted
    qint64 hi = wanted;
    qint64 stride = 0;
    for (int round = 0;; ++round) {
        // Capping comes before f is called, so a huge n fails here without a query instead of
        // stepping past the calendar's end.
        if (hi > most) {
            if (lo >= most)
                return outOfRange();
            hi = most;
        }
        qint64 value = 0;
        if (const DatabaseStatus status = f(hi, value); !status)
            return status;
        if (value >= wanted)
            break;
        // The last step in range was counted and still falls short, so no answer exists inside it.
        if (hi == most)
            return outOfRange();
        at = hi;
        atValue = value;
        // The shortage is the least number of steps still needed, so one step fewer must fall
        // short too. With wanted = 10 and two days off in the first 10 steps, value is 8, lo
        // becomes 11 and hi 12.
        lo = hi + (wanted - value) - 1;
        // The first two moves go just as far as the shortage; after that the stride at least
        // doubles, so a long run of days off takes few queries. Only these longer strides can
        // overshoot.
        stride = round < 2 ? wanted - value : std::max(wanted - value, stride * 2);
        hi += stride;
    }
    // Throughout, f(lo) < wanted <= f(hi). Here at follows lo only, since f can count on only from
    // a step that fell short; mid is always beyond it.
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        qint64 value = 0;
        if (const DatabaseStatus status = f(mid, value); !status)
            return status;
        if (value >= wanted) {
            hi = mid;
        } else {
            lo = mid;
            at = mid;
            atValue = value;
        }
    }
    // hi is now the first step to reach wanted. As f rose on that very step, its day is a working
    // day and not merely a weekday.
    found = m_week.addWeekdays(day, sign * hi);
    return DatabaseStatus();
}

HolidayAnswer<QDate> WorkingDays::add(const QDate &day, qint64 n)
{
    HolidayAnswer<QDate> answer;
    // For 0 the day itself is tried first. The query is needed only on a working weekday, as
    // daysOff ignores the others; if the day is off, the search for the next working day starts
    // from it.
    if (n == 0) {
        qint64 off = 0;
        answer.status = m_week.works(day) ? daysOff(day, day, off) : DatabaseStatus();
        if (answer && m_week.works(day) && off == 0) {
            answer.value = day;
            return answer;
        }
        if (!answer)
            return answer;
        n = 1;
    }
    answer.status = search(day, n, answer.value);
    if (!answer)
        answer.value = QDate();
    return answer;
}

HolidayAnswer<std::optional<QString>> WorkingDays::dayOffHoliday(const QDate &day)
{
    HolidayAnswer<std::optional<QString>> answer;
    const auto holidays = m_service.holidaysOn(day);
    answer.status = holidays.status;
    if (!answer)
        return answer;
    // The first match in the service's order wins. An empty value with a good status means that no
    // Day Off holiday falls on the day.
    for (const Holiday &h : holidays.value) {
        if (h.DayOff) {
            answer.value = h.Description;
            return answer;
        }
    }
    return answer;
}

HolidayAnswer<std::optional<QString>> WorkingDays::dayOffReason(const QDate &day)
{
    HolidayAnswer<std::optional<QString>> answer = dayOffHoliday(day);
    // A holiday takes precedence over the weekday: a Saturday with a Day Off holiday is explained
    // by the holiday, not by "Saturday".
    if (answer && !answer.value && !m_week.works(day))
        answer.value = QLocale::c().dayName(day.dayOfWeek());
    return answer;
}

// Unlike daysOff this lists holidays, not days: several on one day all appear, also on weekdays
// that are not worked.
HolidayAnswer<std::vector<PlacedHoliday>> WorkingDays::holidaysBetween(const QDate &first, const QDate &last,
                                                                       bool daysOffOnly)
{
    HolidayAnswer<std::vector<PlacedHoliday>> answer;
    // PlacedHoliday has no counter, so it is carried alongside until the sort has used it to order
    // holidays of the same date.
    struct Placed
    {
        PlacedHoliday holiday;
        qint64 counter;
    };
    std::vector<Placed> placed;
    const auto dated = m_service.holidaysBetween(first, last);
    answer.status = dated.status;
    if (!answer)
        return answer;
    for (const Holiday &h : dated.value) {
        if (h.Date && (h.DayOff || !daysOffOnly))
            placed.push_back({{*h.Date, h.Description, h.DayOff}, h.Counter});
    }
    const DatabaseEngine &engine = m_service.engine();
    // In no order (the placements are sorted): the recurring ones' index then serves.
    std::unique_ptr<RecordSet> own = engine.isFile() ? std::make_unique<RecordSet>(engine) : nullptr;
    if (own)
        own->setDatabaseName(m_service.databaseName());
    RecordSet &recurring = records(own);
    recurring.setRecordSource(QStringLiteral("Select Counter, Description, Date, DayOff, Recurring from ") + Table
                              + QStringLiteral(" Where ") + engine.isYes(Recurring)
                              + (daysOffOnly ? QStringLiteral(" and ") + engine.isYes(DayOff) : QString()));
    answer.status = recurring.refresh();
    if (!answer)
        return answer;
    for (int row = 0; row < recurring.recordCount(); ++row) {
        const Holiday h = recurring.holidayAt(row);
        if (!h.Date)
            continue;
        const QDate monthDay = MonthDayOf(*h.Date);
        // A recurring holiday is placed in years before its own date as well. One stored on
        // 2020-12-25 appears for 2019 and 2021 from this loop, but for 2020 from the dated ones
        // above.
        for (int year = first.year(); year <= last.year(); ++year) {
            const QDate day = placeIn(year, monthDay);
            // On its own date it is among the dated ones already.
            if (day >= first && day <= last && day != *h.Date)
                placed.push_back({{day, h.Description, h.DayOff}, h.Counter});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return a.holiday.date != b.holiday.date ? a.holiday.date < b.holiday.date : a.counter < b.counter;
    });
    answer.value.reserve(placed.size());
    for (Placed &p : placed)
        answer.value.push_back(std::move(p.holiday));
    return answer;
}
