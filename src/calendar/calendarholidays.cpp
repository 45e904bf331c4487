#include "calendar/calendarholidays.h"

#include "dialogs/message3dstate.h"
#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/holidayservice.h"
#include "platform/screen/pointer.h"
#include "state/programstate.h"
#include "support/messageask.h"

#include <QTimer>

CalendarHolidays::CalendarHolidays(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , m_service(new HolidayService(databaseName, this))
{}

QString CalendarHolidays::databaseName() const
{
    return m_service->databaseName();
}

MonthMarks CalendarHolidays::marksOf(const QDate &day)
{
    const QDate first = HolidayQueries::firstOfMonth(day);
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
        }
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
    auto answer = m_service->recurringHolidays();
    if (!answer) {
        unavailable(answer.status);
        return false;
    }
    m_recurring = std::move(answer.value);
    m_recurringStale = false;
    return true;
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
    m_recurringStale = true;
    m_recurring = RecurringList();
    m_monthAsked = QDate();
    m_datedDays.clear();
    if (m_reported)
        return;
    m_reported = true;
    const QString text = HolidayDatabaseMessage(databaseName(), status) + QLatin1Char('\n')
        + tr("The calendar goes on without holiday marks.");
    // Not from inside the step or activation that found it.
    QTimer::singleShot(0, this, [text] {
        MessageAsk::Tell(text, MessageStyle::MB_OK + MessageStyle::MB_ICONEXCLAMATION, HolidayDatabaseTitle());
    });
}
