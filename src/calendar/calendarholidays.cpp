#include "calendar/calendarholidays.h"

#include "dialogs/message3dstate.h"
#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayqueries.h"
#include "holidaydata/holidayservice.h"
#include "platform/datetime/datetext.h"
#include "platform/logging/logcategories.h"
#include "platform/screen/pointer.h"
#include "state/programstate.h"
#include "support/messageask.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

CalendarHolidays::CalendarHolidays(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , m_service(new HolidayService(databaseName, this))
{
    // The window never waits on the network: a server is asked on a thread of its own.
    m_service->connectInBackground();
    connect(m_service, &HolidayService::holidaysChanged, this, &CalendarHolidays::changeAnnounced);
    connect(m_service, &HolidayService::answered, this, &CalendarHolidays::answerArrived);
    connect(m_service, &HolidayService::connectionLost, this, [this](const DatabaseStatus &status) {
        unavailable(status);
        emit marksChanged();
    });
}

ServerThread *CalendarHolidays::serverThread() const
{
    return m_service->serverThread();
}

QString CalendarHolidays::databaseName() const
{
    return m_service->databaseName();
}

MonthMarks CalendarHolidays::marksOf(const QDate &day)
{
    const QDate first = HolidayQueries::firstOfMonth(day);
    const bool retry = m_unavailable && m_retryable && m_failedAt.elapsed() >= RetryAfterMs;
    m_connecting = false;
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
        if (readMonth(first)) {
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
    if (retry && !m_unavailable && !m_connecting) {
        // Back: the next outage is told again, and the recurring list is read anew.
        m_reported = false;
        m_retryable = false;
        readRecurring();
    }
    if (m_unavailable)
        return {};
    return MarksOfMonth(day.year(), day.month(), m_datedDays, m_recurring);
}

// Works in up to two passes: the first reads a span of months into m_heldDays, then the method
// calls itself and finds the month in that span.
bool CalendarHolidays::readMonth(const QDate &first)
{
    if (m_heldFirst.isValid() && first >= m_heldFirst && first <= m_heldLast) {
        // The binary searches need m_heldDays in ascending order. For March they cut out the days
        // from the 1st up to and including the 31st.
        const auto from = std::lower_bound(m_heldDays.begin(), m_heldDays.end(), first);
        const auto to = std::upper_bound(from, m_heldDays.end(), HolidayQueries::lastOfMonth(first));
        m_datedDays.assign(from, to);
        return true;
    }
    // More months are held only while the next step is sure to hear of any
    // change since this read: the check before it compares with a version taken
    // before the read.
    const bool hold = m_service->seesChangesElsewhere();
    QDate from = first;
    QDate to = first;
    if (hold) {
        // With a budget of 400 and 50 microseconds per month, 8 months fit; with 20 it would be
        // 20, capped at 12; with 100 only 4, too few, so a single month is read. The cap is
        // applied before the cast, so a tiny pace cannot overflow the int.
        int months = m_usPerMonth > 0 ? int(std::min(m_readBudgetUs / m_usPerMonth, double(MostHeldMonths)))
                                      : FirstHeldMonths;
        // Fewer would make every few steps wait for little gain.
        if (months < FewestHeldMonths)
            months = 1;
        const bool back = m_monthAsked == first.addMonths(1);
        const bool ahead = m_monthAsked == first.addMonths(-1);
        // For 8 months around May: stepping back reads October to May, stepping ahead May to
        // December, and a jump January to August. A single month gives an offset of 0 in each
        // case.
        from = first.addMonths(back ? 1 - months : ahead ? 0 : -months / 2);
        from = std::max(from, QDate(DateText::FirstYear, 1, 1));
        to = std::min(from.addMonths(months - 1), QDate(DateText::LastYear, 12, 1));
        // The month asked for must lie in the span even when the year limits have cut it;
        // otherwise the call at the end would not find it and would read again without end.
        from = std::min(from, first);
        to = std::max(to, first);
    }
    MousePointer::set(MousePointer::Hourglass);
    ++m_monthQueries;
    QElapsedTimer took;
    took.start();
    auto answer = m_service->datedDaysBetween(from, HolidayQueries::lastOfMonth(to));
    // Put back before the answer is looked at, so a failed read does not leave the hourglass.
    MousePointer::set(MousePointer::Default);
    if (!answer) {
        unavailable(answer.status);
        return false;
    }
    // October to May of the next year: 12 + 5 - 10 + 1 = 8 months.
    const int read = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    m_usPerMonth = double(took.nsecsElapsed()) / 1000.0 / read;
    if (!hold) {
        m_datedDays = std::move(answer.value);
        return true;
    }
    m_heldDays = std::move(answer.value);
    m_heldFirst = from;
    m_heldLast = to;
    return readMonth(first);
}

bool CalendarHolidays::hasMonth(const QDate &day) const
{
    return m_monthAsked == HolidayQueries::firstOfMonth(day);
}

// Leaves m_datedDays alone, as marksOf may still need them in the same call.
void CalendarHolidays::ForgetMonth()
{
    m_monthAsked = QDate();
    m_heldFirst = QDate();
    m_heldLast = QDate();
    m_heldDays.clear();
}

bool CalendarHolidays::LoadRecurringHolidays()
{
    Globals.HolidayToShow = -1;
    // Another program may have changed holidays since the last activation.
    if (!m_unavailable && m_service->changedElsewhere())
        m_recurringStale = true;
    return readRecurring();
}

// Reads only when there is a reason and no outage. HolidaysChanged is not cleared here, so each
// call reads again while it is set.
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
        // Asked again when the answer is in.
        m_recurringStale = m_recurringStale || answer.status.code == DatabaseStatus::Code::Connecting;
        unavailable(answer.status);
        return false;
    }
    m_recurring = std::move(answer.value);
    m_recurringStale = false;
    // Back (a server that answered again): a later outage is told again.
    m_reported = false;
    return true;
}

// Everything old is dropped before the signal, so listeners asking for marks get the new state. In
// an outage only the flag is left for later.
void CalendarHolidays::changeAnnounced()
{
    ForgetMonth();
    m_recurringStale = true;
    if (!m_unavailable)
        readRecurring();
    emit marksChanged();
}

void CalendarHolidays::answerArrived()
{
    if (m_recurringStale && !m_unavailable)
        readRecurringList();
    // Enter on a day the user has left since acts on nothing.
    if (m_waitingLookUp && Globals.CurrentDate != m_waitingLookUp->day)
        m_waitingLookUp.reset();
    if (m_waitingLookUp) {
        const DayLookup found = lookUp(m_waitingLookUp->day, m_waitingLookUp->showHolidays);
        if (!found.waiting) {
            const auto act = std::move(m_waitingLookUp->act);
            m_waitingLookUp.reset();
            // Never opens the schedule over a dialog, nor inside another opening.
            if (!QApplication::activeModalWidget())
                act(found);
        }
    }
    emit marksChanged();
}

CalendarHolidays::DayLookup CalendarHolidays::lookUp(const QDate &day, bool showHolidays)
{
    DayLookup found;
    if (!m_unavailable) {
        const auto dated = m_service->holidaysDatedOn(day);
        found.waiting = dated.status.code == DatabaseStatus::Code::Connecting;
        if (found.waiting)
            return found;
        for (const Holiday &h : dated.value)
            found.dated = found.dated || showHolidays || h.Recurring;
    }
    if (!found.dated)
        found.recurringCounter = m_recurring.counterOf(MonthDayOf(day));
    return found;
}

void CalendarHolidays::lookUpThen(const QDate &day, bool showHolidays, std::function<void(const DayLookup &)> act)
{
    const DayLookup found = lookUp(day, showHolidays);
    if (found.waiting) {
        m_waitingLookUp = WaitingLookUp{day, showHolidays, std::move(act)};
        return;
    }
    m_waitingLookUp.reset();
    act(found);
}

void CalendarHolidays::ScheduleOpened()
{
    // An Enter still waiting would open it a second time.
    m_waitingLookUp.reset();
    m_unavailable = false;
    ForgetMonth();
}

void CalendarHolidays::unavailable(const DatabaseStatus &status)
{
    // No marks yet: the service says when it can answer, or why not.
    if (status.code == DatabaseStatus::Code::Connecting) {
        m_connecting = true;
        ForgetMonth();
        return;
    }
    m_unavailable = true;
    m_retryable = status.code == DatabaseStatus::Code::Unreachable;
    m_failedAt.start();
    m_recurringStale = true;
    m_recurring = RecurringList();
    ForgetMonth();
    m_datedDays.clear();
    if (m_reported)
        return;
    m_reported = true;
    const QString text = HolidayDatabaseMessage(databaseName(), status) + QLatin1Char('\n')
        + tr("The calendar goes on without holiday marks.");
    qCWarning(lcDatabase).noquote() << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Not from inside the step or activation that found it.
    QTimer::singleShot(0, this, [this, text] { tellUnavailable(text); });
}

void CalendarHolidays::tellUnavailable(const QString &text)
{
    // Never over a dialog being typed in: once it is closed, and only while the
    // database is still away.
    if (!m_unavailable)
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(ModalWaitMs, this, [this, text] { tellUnavailable(text); });
        return;
    }
    MessageAsk::Tell(text, MessageStyle::MB_OK + MessageStyle::MB_ICONEXCLAMATION, HolidayDatabaseTitle());
}
