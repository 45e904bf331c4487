#include "holidaydata/holidayservice.h"

#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/engines/postgres/postgresengine.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/holidayservicewrites.h"
#include "holidaydata/recordset/recordset.h"
#include "holidaydata/serveranswers.h"
#include "holidaydata/serverthread.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Announcements within this time of the first are taken as one change.
constexpr int ChangeGatherMs = 50;
// How often the follower's connection is looked at (no query: the driver's own
// state, which its reading of the socket sets when the server goes).
constexpr int WatchMs = 250;
// Followers making their lost connection again: on a thread, a connect that an end must not wait for.
std::atomic<int> followersConnecting{0};

} // namespace

HolidayService::HolidayService(const QString &databaseName, QObject *parent)
    : HolidayService(databaseName, HolidayEngine(), parent)
{}

HolidayService::HolidayService(const QString &databaseName, const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_databaseName(engine.databaseName(databaseName))
    , m_daysTable(engine.keepsDaysTable())
    , m_writes(std::make_unique<HolidayServiceWrites>(engine, m_databaseName))
{
    m_changes = new QTimer(this);
    m_changes->setSingleShot(true);
    m_changes->setInterval(ChangeGatherMs);
    connect(m_changes, &QTimer::timeout, this, &HolidayService::holidaysChanged);
    m_watch = new QTimer(this);
    m_watch->setInterval(WatchMs);
    connect(m_watch, &QTimer::timeout, this, &HolidayService::checkFollower);
}

HolidayService::~HolidayService()
{
    stopFollowing();
}

void HolidayService::connectInBackground()
{
    if (!m_engine.isFile() && !m_answers) {
        m_answers = new ServerAnswers(m_databaseName, m_engine, this);
        connect(m_answers, &ServerAnswers::answered, this, &HolidayService::answered);
        connect(m_answers, &ServerAnswers::holidaysChanged, this, &HolidayService::holidaysChanged);
        connect(m_answers, &ServerAnswers::connectionLost, this, &HolidayService::connectionLost);
    }
}

bool HolidayService::followsChanges() const
{
    return m_answers ? m_answers->follows() : m_following;
}

template<typename T>
HolidayAnswer<T> HolidayService::askOffThread(Question question, const QDate &first, const QDate &last, bool latestOnly,
                                              std::function<HolidayAnswer<T>(HolidayService &)> ask)
{
    auto kept = m_answers->answer({int(question), first, last}, latestOnly,
                                  [ask = std::move(ask)](HolidayService &service) -> ServerAnswers::Kept {
                                      return ask(service);
                                  });
    if (!kept)
        return {DatabaseStatus::failure(DatabaseStatus::Code::Connecting, QString()), {}};
    return std::get<HolidayAnswer<T>>(std::move(*kept));
}

HolidayAnswer<HolidayService::AddCounts> HolidayService::addHolidays(const std::vector<Holiday> &holidays,
                                                                     BulkProgress *progress)
{
    return m_writes->addHolidays(holidays, progress);
}

HolidayAnswer<HolidayService::AddCounts> HolidayService::countNewHolidays(const std::vector<Holiday> &holidays)
{
    return m_writes->countNewHolidays(holidays);
}

HolidayAnswer<std::vector<Holiday>> HolidayService::allHolidays()
{
    return m_writes->allHolidays();
}

DatabaseStatus HolidayService::forEachHoliday(const std::function<bool(const Holiday &)> &each)
{
    return m_writes->forEachHoliday(each);
}

bool HolidayService::changedElsewhere()
{
    // A server announces its changes.
    if (m_answers)
        return false;
    // One connection, always the same, keeps the count.
    return recordsFor(Recurring).changedElsewhere();
}

bool HolidayService::seesChangesElsewhere() const
{
    // Only looks at the slot and, unlike changedElsewhere, never creates the record set. Before
    // the recurring set exists the answer is false.
    const RecordSet *set = m_sets[size_t(Recurring)];
    return set && set->tracksChanges();
}

void HolidayService::followChanges(const DatabaseStatus &status)
{
    if (m_engine.notificationChannel().isEmpty())
        return;
    if (!status) {
        m_lost = m_lost || m_following;
        stopFollowing();
        return;
    }
    if (!m_following) {
        // On the connection that answers the questions: a calendar holds one connection to the server.
        RecordSet &set = recordsFor(Recurring);
        if (!m_listening) {
            m_listening = true;
            set.followChangesByOthers();
            connect(&set, &RecordSet::changedByOthers, this, &HolidayService::holidaysChanged);
            // Made again inside a read: what changed meanwhile was not announced.
            connect(&set, &RecordSet::connectionRemade, this, [this] { m_lost = true; });
        }
        m_following = set.listens();
        if (!m_following)
            return;
        m_watch->start();
    }
    if (m_lost) {
        // What changed while the server was away was not announced.
        m_lost = false;
        m_changes->start();
    }
}

void HolidayService::checkFollower()
{
    if (!m_following || recordsFor(Recurring).isOpen())
        return;
    stopFollowing();
    m_lost = true;
    // Made again at once, quietly, while the server is up (it ended the
    // connection itself: an administrator, an idle timeout); what was missed
    // meanwhile is then told as a change.
    ++followersConnecting;
    const auto again = recurringHolidays();
    --followersConnecting;
    if (again)
        return;
    emit connectionLost(again.status.code == DatabaseStatus::Code::Unreachable ? DatabaseStatus::failure(
                            DatabaseStatus::Code::Unreachable,
                            QCoreApplication::translate("DatabaseStatus", "the connection to the server was lost"))
                                                                               : again.status);
}

void HolidayService::stopFollowing()
{
    m_following = false;
    if (m_watch)
        m_watch->stop();
}

ServerThread *HolidayService::serverThread() const
{
    return m_answers ? &m_answers->thread() : nullptr;
}

bool HolidayService::connectsUnderWay()
{
    return ServerThread::underWay() || followersConnecting.load() > 0 || PostgresEngine::probesUnderWay();
}

RecordSet &HolidayService::recordsFor(Question question)
{
    // On a server all questions share one record set, and so one connection:
    // each answer is taken out of it before the next question.
    if (!m_engine.isFile())
        question = Recurring;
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
    HolidayAnswer<QVector<Holiday>> answer;
    answer.status = set.refresh();
    followChanges(answer.status);
    if (!answer)
        return answer;
    answer.value.reserve(set.recordCount());
    for (int row = 0; row < set.recordCount(); ++row)
        answer.value.append(set.holidayAt(row));
    return answer;
}

HolidayAnswer<std::vector<QDate>> HolidayService::datedDaysBetween(const QDate &first, const QDate &last)
{
    if (m_answers)
        return askOffThread<std::vector<QDate>>(DatedDays, first, last, true, [first, last](HolidayService &service) {
            return service.datedDaysBetween(first, last);
        });
    RecordSet &set = recordsFor(DatedDays);
    auto query = m_daysTable ? HolidayQueries::DatedDaysFromDaysQuery(first, last, m_engine)
                             : HolidayQueries::DatedDaysQuery(first, last, m_engine);
    set.setRecordSource(query.text, query.values);
    HolidayAnswer<std::vector<QDate>> answer;
    answer.status = set.refresh();
    if (!answer && m_daysTable && set.isOpen()) {
        // A file without the table of days (read-only since before it existed).
        m_daysTable = false;
        query = HolidayQueries::DatedDaysQuery(first, last, m_engine);
        set.setRecordSource(query.text, query.values);
        answer.status = set.refresh();
    }
    followChanges(answer.status);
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
    if (m_answers)
        return askOffThread<QVector<Holiday>>(Range, first, last, false, [first, last](HolidayService &service) {
            return service.holidaysBetween(first, last);
        });
    RecordSet &set = recordsFor(Range);
    const auto query = HolidayQueries::RangeHolidaysQuery(first, last, m_engine);
    set.setRecordSource(query.text, query.values);
    return holidaysOf(set);
}

HolidayAnswer<QVector<Holiday>> HolidayService::holidaysOn(const QDate &day)
{
    // Each day its own: the texts of every cell are asked at once.
    if (m_answers)
        return askOffThread<QVector<Holiday>>(OnDay, day, day, false,
                                              [day](HolidayService &service) { return service.holidaysOn(day); });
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
    std::sort(answer.value.begin(), answer.value.end(), [](const Holiday &a, const Holiday &b) {
        return *a.Date != *b.Date ? *a.Date < *b.Date : a.Counter < b.Counter;
    });
    return answer;
}

HolidayAnswer<QVector<Holiday>> HolidayService::holidaysDatedOn(const QDate &day)
{
    if (m_answers)
        return askOffThread<QVector<Holiday>>(DatedOn, day, day, true,
                                              [day](HolidayService &service) { return service.holidaysDatedOn(day); });
    RecordSet &set = recordsFor(DatedOn);
    const auto query = HolidayQueries::RangeHolidaysQuery(day, day, m_engine);
    set.setRecordSource(query.text, query.values);
    return holidaysOf(set);
}

HolidayAnswer<RecurringList> HolidayService::recurringHolidays()
{
    if (m_answers)
        return askOffThread<RecurringList>(Recurring, {}, {}, false,
                                           [](HolidayService &service) { return service.recurringHolidays(); });
    RecordSet &set = recordsFor(Recurring);
    HolidayAnswer<RecurringList> answer;
    // One row a month and day first: the list keeps each one's first holiday
    // whose date reads, so only a first row whose date does not (nothing this
    // program writes) needs every row.
    for (const bool grouped : {true, false}) {
        if (grouped && !m_engine.isFile())
            continue;
        set.setRecordSource(grouped ? HolidayQueries::RecurringMonthDaySql(m_engine)
                                    : HolidayQueries::RecurringHolidaySql(m_engine));
        answer.status = set.refresh();
        followChanges(answer.status);
        if (!answer)
            return answer;
        std::vector<RecurringRow> rows;
        rows.reserve(size_t(set.recordCount()));
        bool unread = false;
        for (int row = 0; row < set.recordCount(); ++row) {
            const QVariant date = set.fieldAt(row, HolidayFields::Date);
            unread = unread || date.isNull() || !date.toDate().isValid();
            if (!date.isNull())
                rows.push_back({date.toDate(), set.fieldAt(row, HolidayFields::Counter).toLongLong()});
        }
        // Megabytes at a million holidays, and the list holds what the calendar needs of them.
        set.releaseRows();
        if (grouped && unread)
            continue;
        answer.value = BuildRecurringList(rows);
        break;
    }
    return answer;
}
