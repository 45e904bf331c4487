#include "holidaydata/holidayservice.h"

#include "holidaydata/databaseengine.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset.h"

#include <algorithm>

HolidayService::HolidayService(const QString &databaseName, QObject *parent)
    : HolidayService(databaseName, HolidayEngine(), parent)
{}

HolidayService::HolidayService(const QString &databaseName, const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_databaseName(databaseName)
{}

HolidayService::~HolidayService()
{
    closeBulkConnection();
}

RecordSet &HolidayService::recordsFor(Question question)
{
    // Opened when first asked: a calendar with Show Holidays off never opens most of them.
    RecordSet *&set = m_sets[size_t(question)];
    if (!set) {
        set = new RecordSet(m_engine, this);
        set->setDatabaseName(m_databaseName);
    }
    return *set;
}

HolidayAnswer<QVector<Holiday>> HolidayService::holidaysOf(RecordSet &set)
{
    HolidayAnswer<QVector<Holiday>> answer{set.refresh(), {}};
    if (!answer)
        return answer;
    answer.value.reserve(set.recordCount());
    for (int row = 0; row < set.recordCount(); ++row)
        answer.value.append(set.holidayAt(row));
    return answer;
}

HolidayAnswer<std::vector<QDate>> HolidayService::datedDaysBetween(const QDate &first, const QDate &last)
{
    RecordSet &set = recordsFor(DatedDays);
    const auto query = HolidayQueries::DatedDaysQuery(first, last, m_engine);
    set.setRecordSource(query.text, query.values);
    HolidayAnswer<std::vector<QDate>> answer{set.refresh(), {}};
    if (!answer)
        return answer;
    answer.value.reserve(size_t(set.recordCount()));
    for (int row = 0; row < set.recordCount(); ++row) {
        const QVariant date = set.fieldAt(row, HolidayFields::Date);
        // A holiday without a date falls on no day.
        if (!date.isNull())
            answer.value.push_back(date.toDate());
    }
    return answer;
}

HolidayAnswer<QVector<Holiday>> HolidayService::holidaysBetween(const QDate &first, const QDate &last)
{
    RecordSet &set = recordsFor(Range);
    const auto query = HolidayQueries::RangeHolidaysQuery(first, last, m_engine);
    set.setRecordSource(query.text, query.values);
    return holidaysOf(set);
}

HolidayAnswer<QVector<Holiday>> HolidayService::holidaysOn(const QDate &day)
{
    RecordSet &set = recordsFor(OnDay);
    const auto query = HolidayQueries::DayHolidaysQuery(day, m_engine);
    set.setRecordSource(query.text, query.values);
    auto answer = holidaysOf(set);
    // The query also yields 29 February's recurring holidays on 29 February
    // itself, and other years' dated ones of the month and day; only those the
    // calendar marks on the day stay.
    answer.value.erase(std::remove_if(answer.value.begin(), answer.value.end(),
                                      [&day](const Holiday &h) {
                                          return !h.Date || !HolidayQueries::FallsOn(*h.Date, h.Recurring, day);
                                      }),
                       answer.value.end());
    return answer;
}

HolidayAnswer<QVector<Holiday>> HolidayService::holidaysDatedOn(const QDate &day)
{
    RecordSet &set = recordsFor(DatedOn);
    const auto query = HolidayQueries::RangeHolidaysQuery(day, day, m_engine);
    set.setRecordSource(query.text, query.values);
    return holidaysOf(set);
}

HolidayAnswer<RecurringList> HolidayService::recurringHolidays()
{
    RecordSet &set = recordsFor(Recurring);
    set.setRecordSource(HolidayQueries::RecurringHolidaySql(m_engine));
    HolidayAnswer<RecurringList> answer{set.refresh(), {}};
    if (!answer)
        return answer;
    std::vector<RecurringRow> rows;
    rows.reserve(size_t(set.recordCount()));
    for (int row = 0; row < set.recordCount(); ++row) {
        const QVariant date = set.fieldAt(row, HolidayFields::Date);
        if (!date.isNull())
            rows.push_back({date.toDate(), set.fieldAt(row, HolidayFields::Counter).toLongLong()});
    }
    answer.value = BuildRecurringList(rows);
    return answer;
}
