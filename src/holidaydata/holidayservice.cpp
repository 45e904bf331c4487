#include "holidaydata/holidayservice.h"

#include "holidaydata/databaseengine.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/recordset.h"
#include "platform/logging/logcategories.h"

#include <QCoreApplication>
#include <QAtomicInt>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>

namespace {

// Announcements closer together than this are taken as one change.
constexpr int ChangeGatherMs = 50;
// How often a follower that may have missed its connection's end is looked at.
constexpr int WatchMs = 2000;

QString followerName()
{
    static QAtomicInt serial;
    return QStringLiteral("orvan-holiday-changes-%1").arg(serial.fetchAndAddRelaxed(1));
}

} // namespace

HolidayService::HolidayService(const QString &databaseName, QObject *parent)
    : HolidayService(databaseName, HolidayEngine(), parent)
{}

HolidayService::HolidayService(const QString &databaseName, const DatabaseEngine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_databaseName(engine.databaseName(databaseName))
    , m_daysTable(engine.keepsDaysTable())
    , m_followerName(followerName())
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
    closeBulkConnection();
}

bool HolidayService::changedElsewhere()
{
    // One connection, always the same, keeps the count.
    return recordsFor(Recurring).changedElsewhere();
}

bool HolidayService::seesChangesElsewhere() const
{
    const RecordSet *set = m_sets[size_t(Recurring)];
    return set && set->tracksChanges();
}

void HolidayService::followChanges(const DatabaseStatus &status)
{
    const QString channel = m_engine.notificationChannel();
    if (channel.isEmpty())
        return;
    if (!status) {
        m_lost = m_lost || m_following;
        stopFollowing();
        return;
    }
    if (m_following && QSqlDatabase::database(m_followerName, false).isOpen())
        return;
    stopFollowing();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_engine.driverName(), m_followerName);
        const DatabaseStatus opened = m_engine.open(db, m_databaseName);
        if (!opened || !db.driver()->subscribeToNotification(channel)) {
            qCWarning(lcDatabase) << "changes by others are not followed:"
                                  << (opened ? db.driver()->lastError().text() : opened.cause);
            db = QSqlDatabase();
            stopFollowing();
            return;
        }
        connect(db.driver(), &QSqlDriver::notification, m_changes, qOverload<>(&QTimer::start));
        // The driver reads its socket when the server speaks, also when it goes:
        // the follower is looked at right after, not only at the next watch.
        if (auto *socket = db.driver()->findChild<QSocketNotifier *>()) {
            connect(socket, &QSocketNotifier::activated, this, [this, socket] {
                if (QSqlDatabase::database(m_followerName, false).isOpen())
                    return;
                // Its socket is closed now: not watched again, and the connection dropped after this signal.
                socket->setEnabled(false);
                QMetaObject::invokeMethod(this, &HolidayService::checkFollower, Qt::QueuedConnection);
            });
        }
    }
    m_following = true;
    m_watch->start();
    if (m_lost) {
        // What changed while the server was away was not announced.
        m_lost = false;
        m_changes->start();
    }
}

void HolidayService::checkFollower()
{
    if (!m_following || QSqlDatabase::database(m_followerName, false).isOpen())
        return;
    stopFollowing();
    m_lost = true;
    emit connectionLost(DatabaseStatus::failure(DatabaseStatus::Code::Unreachable,
                                                QCoreApplication::translate("DatabaseStatus",
                                                                            "the connection to the server was lost")));
}

void HolidayService::stopFollowing()
{
    m_following = false;
    if (m_watch)
        m_watch->stop();
    if (!QSqlDatabase::contains(m_followerName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_followerName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_followerName);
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
    RecordSet &set = recordsFor(DatedDays);
    auto query = m_daysTable ? HolidayQueries::DatedDaysFromDaysQuery(first, last, m_engine)
                             : HolidayQueries::DatedDaysQuery(first, last, m_engine);
    set.setRecordSource(query.text, query.values);
    HolidayAnswer<std::vector<QDate>> answer{set.refresh(), {}};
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
    std::sort(answer.value.begin(), answer.value.end(), [](const Holiday &a, const Holiday &b) {
        return *a.Date != *b.Date ? *a.Date < *b.Date : a.Counter < b.Counter;
    });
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
    followChanges(answer.status);
    if (!answer)
        return answer;
    std::vector<RecurringRow> rows;
    rows.reserve(size_t(set.recordCount()));
    for (int row = 0; row < set.recordCount(); ++row) {
        const QVariant date = set.fieldAt(row, HolidayFields::Date);
        if (!date.isNull())
            rows.push_back({date.toDate(), set.fieldAt(row, HolidayFields::Counter).toLongLong()});
    }
    // Megabytes at a million holidays, and the list holds what the calendar needs of them.
    set.releaseRows();
    answer.value = BuildRecurringList(rows);
    return answer;
}
