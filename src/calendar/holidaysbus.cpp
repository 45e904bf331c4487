/*
 * Answers D-Bus calls about days off and working days by turning each question into a small
 * function that is handed a WorkingDays and the call, and gives back the reply message. Date
 * arguments are parsed first, and a bad one ends the call with an error before any holiday is
 * read. Without a server thread the function runs at once; with one it is posted there, and its
 * finished message travels back to this object's thread to be sent. The values the slots
 * themselves return therefore never reach the caller.
 */
#include "calendar/holidaysbus.h"

#include "holidaydata/holidayservice.h"
#include "holidaydata/serverthread.h"
#include "holidaydata/workingdays.h"
#include "holidays_adaptor.h"
#include "platform/logging/logcategories.h"
#include "state/programstate.h"

#include <QElapsedTimer>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>

#include <optional>

namespace {

const QString ObjectPath = QStringLiteral("/Holidays");

} // namespace

// Writes the fields in the order operator>> reads them; both must change together, as the order is
// the wire signature (ssb).
QDBusArgument &operator<<(QDBusArgument &argument, const HolidayEntry &entry)
{
    argument.beginStructure();
    argument << entry.date << entry.description << entry.dayOff;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, HolidayEntry &entry)
{
    argument.beginStructure();
    argument >> entry.date >> entry.description >> entry.dayOff;
    argument.endStructure();
    return argument;
}

// Shared by this object and each posted job, so a queued job still finds the holder. The pointer
// inside is made, used and reset in work given to the server thread.
struct HolidaysBus::ServerDays
{
    std::unique_ptr<WorkingDays> days;
};

HolidaysBus::HolidaysBus(const QString &databaseFile, ServerThread *serverThread, QObject *parent)
    : QObject(parent)
    , m_thread(serverThread)
{
    // The entry comes before the list, whose signature is built from the entry's.
    qDBusRegisterMetaType<HolidayEntry>();
    qDBusRegisterMetaType<HolidayEntryList>();
    // Owned by this object as its child. It has to exist before publish(), because registerObject
    // by default exports an object's adaptors, not its own slots.
    new HolidaysAdaptor(this);
    if (m_thread) {
        m_serverDays = std::make_shared<ServerDays>();
        m_thread->atEnd([days = m_serverDays] { days->days.reset(); });
    } else {
        m_service = new HolidayService(databaseFile, this);
    }
}

// Defined here, where WorkingDays is a complete type, as its unique_ptr needs for deletion.
HolidaysBus::~HolidaysBus() = default;

bool HolidaysBus::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const bool published = bus.registerObject(ObjectPath, this);
    if (!published)
        qCWarning(lcLink) << "could not publish" << ObjectPath << bus.lastError().message();
    return published;
}

bool HolidaysBus::dayOf(const QString &text, QDate &day)
{
    const auto parsed = IsoDay(text);
    if (!parsed) {
        // sendErrorReply also marks the reply as delayed, so the slot's return value is not sent
        // after it. The echoed text is cut to 64 characters.
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("'%1' is not a date: write it as yyyy-MM-dd, from 0100-01-01 to 9999-12-31")
                           .arg(text.left(64)));
        return false;
    }
    day = *parsed;
    return true;
}

namespace {

// The caller's answer to a failed question, or nothing when it did not fail.
std::optional<QDBusMessage> failureReply(const QDBusMessage &call, const DatabaseStatus &status)
{
    if (status)
        return std::nullopt;
    return call.createErrorReply(QDBusError::Failed,
                                 WorkingDays::isOutOfRange(status)
                                     ? status.cause
                                     : QStringLiteral("the holidays cannot be read: ") + status.cause);
}

} // namespace

// Must run inside a D-Bus call, since message() and connection() are valid only then; both are
// copied for later use. The week is likewise read from Globals here, not on the server thread.
void HolidaysBus::answer(Reply reply)
{
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    // The week as the settings have it now.
    const WorkingWeek week(Globals.WorkingDays);
    if (!m_thread) {
        if (!m_days)
            m_days = std::make_unique<WorkingDays>(*m_service, week);
        m_days->setWeek(week);
        bus.send(reply(*m_days, call));
        return;
    }
    QElapsedTimer queued;
    queued.start();
    m_thread->post([this, reply = std::move(reply), call, bus, week, held = m_serverDays,
                    queued](HolidayService &service) {
        // Behind a silent server the jobs queue up: one its caller has given up
        // on (the bus's usual 25 s) is not asked of the server again.
        if (queued.hasExpired(CallerGivesUpMs)) {
            // The timer counts only the wait in the queue: a job starting after 24 s is still
            // asked, one starting after 26 s gets this error.
            const QDBusMessage late = call.createErrorReply(
                QDBusError::Failed, QStringLiteral("the holidays cannot be read: the server did not answer in time"));
            QMetaObject::invokeMethod(this, [bus, late]() mutable { bus.send(late); });
            return;
        }
        if (!held->days)
            held->days = std::make_unique<WorkingDays>(service, week);
        held->days->setWeek(week);
        const QDBusMessage answer = reply(*held->days, call);
        QMetaObject::invokeMethod(this, [bus, answer]() mutable { bus.send(answer); });
    });
}

bool HolidaysBus::IsDayOff(const QString &date, QString &)
{
    QDate day;
    if (!dayOf(date, day))
        return false;
    // The reply carries two values, the return value and then the reason, which is empty when the
    // day is not off.
    answer([day](WorkingDays &days, const QDBusMessage &call) {
        const auto found = days.dayOffReason(day);
        return failureReply(call, found.status)
            .value_or(call.createReply(QVariantList{found.value.has_value(), found.value.value_or(QString())}));
    });
    return false;
}

int HolidaysBus::WorkingDaysBetween(const QString &from, const QString &to)
{
    QDate first;
    QDate last;
    // The || stops at the first bad date, so two bad dates still send a single error.
    if (!dayOf(from, first) || !dayOf(to, last))
        return 0;
    answer([first, last](WorkingDays &days, const QDBusMessage &call) {
        const auto found = days.between(first, last);
        return failureReply(call, found.status).value_or(call.createReply(int(found.value)));
    });
    return 0;
}

QString HolidaysBus::AddWorkingDays(const QString &date, int n)
{
    QDate day;
    if (!dayOf(date, day))
        return QString();
    answer([day, n](WorkingDays &days, const QDBusMessage &call) {
        const auto found = days.add(day, n);
        return failureReply(call, found.status).value_or(call.createReply(found.value.toString(Qt::ISODate)));
    });
    return QString();
}

HolidayEntryList HolidaysBus::HolidaysBetween(const QString &from, const QString &to)
{
    QDate first;
    QDate last;
    if (!dayOf(from, first) || !dayOf(to, last))
        return {};
    answer([first, last](WorkingDays &days, const QDBusMessage &call) {
        const auto found = days.holidaysBetween(first, last, false);
        if (auto failed = failureReply(call, found.status))
            return *failed;
        HolidayEntryList entries;
        entries.reserve(qsizetype(found.value.size()));
        for (const PlacedHoliday &h : found.value)
            entries.append({h.date.toString(Qt::ISODate), h.description, h.dayOff});
        return call.createReply(QVariant::fromValue(entries));
    });
    return {};
}
