/*
 * Passes dates between the calendar and a LinkSource in both directions. PublishDate sends the
 * shown date out as text, while text written from outside is parsed, compared with
 * Globals.CurrentDate and turned into a request to move by days. The calendar's date is not
 * changed here: the receiver of moveRequested has to do that.
 */
#include "calendar/calendarlink.h"

#include "platform/datetime/datetext.h"
#include "platform/link/linksource.h"
#include "platform/screen/beep.h"
#include "state/programstate.h"

CalendarLink::CalendarLink(const QString &caption, bool served, QObject *parent)
    : QObject(parent)
    , m_link(new LinkSource(this))
{
    m_link->setObjectName(QStringLiteral("TextLinkCalendar"));
    connect(m_link, &LinkSource::dateItemChanged, this, &CalendarLink::onDateItemChanged);
    connect(m_link, &LinkSource::activateRequested, this, &CalendarLink::activateRequested);
    // Queued, so that the caller gets its answer before the program ends.
    connect(m_link, &LinkSource::closeRequested, this, &CalendarLink::closeRequested, Qt::QueuedConnection);
    m_link->setCaption(caption);
    // Published last, so that the handlers and the caption are in place before other programs can
    // reach the link.
    if (served)
        m_link->publish();
}

void CalendarLink::PublishDate(const QDate &date)
{
    const QString text = DateText::shortDate(date);
    m_link->setCaption(text);
    // Only the date item is held back on the first call; the caption is set each time.
    if (!m_firstTime)
        m_link->setTextLinkCalendar(text);
    m_firstTime = false;
}

void CalendarLink::SetStatus(const QString &text)
{
    m_link->setTextLinkStatus(text);
}

QString CalendarLink::tag() const
{
    return m_firstTime ? QStringLiteral("FirstTime") : QString();
}

std::optional<QDate> CalendarLink::DateFromLink()
{
    const QString text = m_link->textLinkCalendar();
    const auto linked = DateText::parse(text);
    if (linked)
        SetStatus(QStringLiteral("Date From Link: ") + text);
    return linked;
}

void CalendarLink::onDateItemChanged(const QString &text)
{
    const auto date = DateText::parse(text);
    if (!date) {
        SetStatus(QStringLiteral("Bad Date, Reenter"));
        Beep();
        return;
    }
    // Tested after the parse, so unreadable text gets its status and beep even while there is no
    // current date.
    if (!Globals.CurrentDate)
        return;
    // Signed: with 10 March current, 15 March asks for 5 and 7 March for -3. The date already
    // current gives 0 and leaves the status alone.
    const qint64 difference = Globals.CurrentDate->daysTo(*date);
    if (difference != 0) {
        SetStatus(QStringLiteral("New Date From Link"));
        emit moveRequested(difference);
    }
}
