#include "calendar/calendarholidays.h"

#include "dialogs/message3dstate.h"
#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/holidayservice.h"
#include "platform/logging/logcategories.h"
#include "platform/screen/pointer.h"
#include "state/programstate.h"
#include "support/messageask.h"

#include <QTimer>

CalendarHolidays::CalendarHolidays(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , m_service(new HolidayService(databaseName, this))
{
    connect(m_service, &HolidayService::holidaysChanged, this, &CalendarHolidays::changeAnnounced);
    connect(m_service, &HolidayService::connectionLost, this, [this](const DatabaseStatus &status) {
        unavailable(status);
        emit marksChanged();
    });
}

QString CalendarHolidays::databaseName() const
{
    return m_service->databaseName();
}

MonthMarks CalendarHolidays::marksOf(const QDate &day)
{
    const QDate first = HolidayQueries::firstOfMonth(day);
    const bool retry = m_unavailable && m_retryable && m_failedAt.elapsed() >= RetryAfterMs;
    if (retry)
        m_unavailable = false;
    if (!m_unavailable && first != m_monthAsked) {
        // A step to another month shows what other programs have changed, the recurring ones too.
        if (m_service->changedElsewhere()) {
            m_recurringStale = true;
            readRecurring();
            if (m_unavailable)
                return {};
        }
        MousePointer::set(MousePointer::Hourglass);
        ++m_monthQueries;
        auto answer = m_service->datedDaysBetween(first, HolidayQueries::lastOfMonth(day));
        MousePointer::set(MousePointer::Default);
        if (!answer) {
            unavailable(answer.status);
        } else {
            m_datedDays = std::move(answer.value);
            m_monthAsked = first;
            qCDebug(lcDatabase).noquote()
                << "marks of" << first.toString(QStringLiteral("yyyy-MM")) << "on days" << [this] {
                       QStringList days;
                       for (const QDate &d : m_datedDays)
                           days << QString::number(d.day());
                       return days.join(QLatin1Char(','));
                   }();
        }
    }
    if (retry && !m_unavailable) {
        // Back: the next outage is told again, and the recurring list is read anew.
        m_reported = false;
        m_retryable = false;
        readRecurring();
    }
    if (m_unavailable)
        return {};
    return MarksOfMonth(day.year(), day.month(), m_datedDays, m_recurring);
}

void CalendarHolidays::ForgetMonth()
{
    m_monthAsked = QDate();
}

bool CalendarHolidays::LoadRecurringHolidays()
{
    Globals.HolidayToShow = -1;
    // Another program may have changed holidays since the last activation.
    if (!m_unavailable && m_service->changedElsewhere())
        m_recurringStale = true;
    return readRecurring();
}

bool CalendarHolidays::readRecurring()
{
    if ((!Globals.HolidaysChanged && !m_recurringStale) || m_unavailable)
        return false;
    // What changed the recurring holidays may have changed the month's too.
    ForgetMonth();
    return readRecurringList();
}

bool CalendarHolidays::readRecurringList()
{
    auto answer = m_service->recurringHolidays();
    if (!answer) {
        unavailable(answer.status);
        return false;
    }
    m_recurring = std::move(answer.value);
    m_recurringStale = false;
    return true;
}

void CalendarHolidays::changeAnnounced()
{
    ForgetMonth();
    m_recurringStale = true;
    if (!m_unavailable)
        readRecurring();
    emit marksChanged();
}

CalendarHolidays::DayLookup CalendarHolidays::lookUp(const QDate &day, bool showHolidays)
{
    DayLookup found;
    if (!m_unavailable) {
        const auto dated = m_service->holidaysDatedOn(day);
        for (const Holiday &h : dated.value)
            found.dated = found.dated || showHolidays || h.Recurring;
    }
    if (!found.dated)
        found.recurringCounter = m_recurring.counterOf(MonthDayOf(day));
    return found;
}

void CalendarHolidays::ScheduleOpened()
{
    m_unavailable = false;
    ForgetMonth();
}

void CalendarHolidays::unavailable(const DatabaseStatus &status)
{
    m_unavailable = true;
    m_retryable = status.code == DatabaseStatus::Code::Unreachable;
    m_failedAt.start();
    m_recurringStale = true;
    m_recurring = RecurringList();
    m_monthAsked = QDate();
    m_datedDays.clear();
    if (m_reported)
        return;
    m_reported = true;
    const QString text = HolidayDatabaseMessage(databaseName(), status) + QLatin1Char('\n')
        + tr("The calendar goes on without holiday marks.");
    qCWarning(lcDatabase).noquote() << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Not from inside the step or activation that found it.
    QTimer::singleShot(0, this, [text] {
        MessageAsk::Tell(text, MessageStyle::MB_OK + MessageStyle::MB_ICONEXCLAMATION, HolidayDatabaseTitle());
    });
}
