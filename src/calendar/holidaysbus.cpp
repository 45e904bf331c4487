#include "calendar/holidaysbus.h"

#include "holidaydata/holidayservice.h"
#include "holidaydata/workingdays.h"
#include "holidays_adaptor.h"
#include "platform/logging/logcategories.h"
#include "state/programstate.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>

namespace {

const QString ObjectPath = QStringLiteral("/Holidays");

} // namespace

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

HolidaysBus::HolidaysBus(const QString &databaseFile, QObject *parent)
    : QObject(parent)
    , m_service(new HolidayService(databaseFile, this))
{
    qDBusRegisterMetaType<HolidayEntry>();
    qDBusRegisterMetaType<HolidayEntryList>();
    new HolidaysAdaptor(this);
}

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

WorkingDays &HolidaysBus::days()
{
    // The week as the settings have it now.
    const WorkingWeek week(Globals.WorkingDays);
    if (!m_days)
        m_days = std::make_unique<WorkingDays>(*m_service, week);
    m_days->setWeek(week);
    return *m_days;
}

bool HolidaysBus::dayOf(const QString &text, QDate &day)
{
    const auto parsed = IsoDay(text);
    if (!parsed) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("'%1' is not a date: write it as yyyy-MM-dd, from 0100-01-01 to 9999-12-31")
                           .arg(text.left(64)));
        return false;
    }
    day = *parsed;
    return true;
}

bool HolidaysBus::answered(const DatabaseStatus &status)
{
    if (status)
        return true;
    sendErrorReply(QDBusError::Failed,
                   WorkingDays::isOutOfRange(status) ? status.cause
                                                     : QStringLiteral("the holidays cannot be read: ") + status.cause);
    return false;
}

bool HolidaysBus::IsDayOff(const QString &date, QString &reason)
{
    QDate day;
    if (!dayOf(date, day))
        return false;
    const auto answer = days().dayOffReason(day);
    if (!answered(answer.status))
        return false;
    reason = answer.value.value_or(QString());
    return answer.value.has_value();
}

int HolidaysBus::WorkingDaysBetween(const QString &from, const QString &to)
{
    QDate first;
    QDate last;
    if (!dayOf(from, first) || !dayOf(to, last))
        return 0;
    const auto answer = days().between(first, last);
    return answered(answer.status) ? int(answer.value) : 0;
}

QString HolidaysBus::AddWorkingDays(const QString &date, int n)
{
    QDate day;
    if (!dayOf(date, day))
        return QString();
    const auto answer = days().add(day, n);
    return answered(answer.status) ? answer.value.toString(Qt::ISODate) : QString();
}

HolidayEntryList HolidaysBus::HolidaysBetween(const QString &from, const QString &to)
{
    QDate first;
    QDate last;
    HolidayEntryList entries;
    if (!dayOf(from, first) || !dayOf(to, last))
        return entries;
    const auto answer = days().holidaysBetween(first, last, false);
    if (!answered(answer.status))
        return entries;
    entries.reserve(qsizetype(answer.value.size()));
    for (const PlacedHoliday &h : answer.value)
        entries.append({h.date.toString(Qt::ISODate), h.description, h.dayOff});
    return entries;
}
