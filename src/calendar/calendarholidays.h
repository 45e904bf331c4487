#pragma once

#include "calendar/month/monthcells.h"
#include "holidaydata/recurringlist.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <optional>

class HolidayService;
class ServerThread;
struct DatabaseStatus;

// The calendar's side of the holidays: the month's marks, the recurring list
// and Enter's look-up, each asked of the holiday service with a question of its
// own. A database that cannot be used is reported once; the calendar then goes
// on without marks (marksOf gives none) until the schedule has been opened. A
// server that cannot be reached is tried again by the month steps, at most
// once every RetryAfterMs, and reported again only after it had come back.
// Changes that a server announces mark the calendar at once.
class CalendarHolidays : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryAfterMs = 3000;
    // How often a notice that waits for a dialog to close looks again.
    static constexpr int ModalWaitMs = 500;

    explicit CalendarHolidays(const QString &databaseName, QObject *parent = nullptr);

    [[nodiscard]] HolidayService &service() const { return *m_service; }
    // On a server, the thread its questions go to (see HolidayService::serverThread).
    [[nodiscard]] ServerThread *serverThread() const;
    [[nodiscard]] QString databaseName() const;

    // A read brings the dated days of the month asked for and of the months
    // next to it, ahead in the direction of the steps (around it after a
    // jump): as many as the last read's pace lets it read in readBudgetUs, up
    // to MostHeldMonths (FirstHeldMonths before any pace is known). Where
    // fewer than FewestHeldMonths would fit (a table of many millions), each
    // month is read on its own, so that no step waits long for months it may
    // never show.
    static constexpr int FirstHeldMonths = 3;
    static constexpr int FewestHeldMonths = 6;
    static constexpr int MostHeldMonths = 12;
    static constexpr double ReadBudgetUs = 400;
    // Tests fix the months held (a large budget: the most) whatever the machine's pace.
    void setReadBudgetUs(double us) { m_readBudgetUs = us; }

    // The marks of the month of `day`. A step to another month first asks
    // whether the file has changed elsewhere; the month's dated days then come
    // from the months held since the last read, or are read with the months
    // around them. While the service cannot tell such changes (no file
    // connection yet, a server), each other month is read on its own.
    MonthMarks marksOf(const QDate &day);
    // The next marks read the month again (holidays may have changed).
    void ForgetMonth();
    // Whether the marks of the month of `day` are in (a server's may be on their way).
    [[nodiscard]] bool hasMonth(const QDate &day) const;
    // How often dated days have been read from the database.
    [[nodiscard]] int monthQueries() const { return m_monthQueries; }

    // Reads the recurring list again when the schedule has changed holidays
    // (Globals.HolidaysChanged) or a read failed; true when it was read.
    bool LoadRecurringHolidays();
    [[nodiscard]] const RecurringList &recurring() const { return m_recurring; }

    // What Enter finds on a day: whether a holiday is dated that day (with Show
    // Holidays off only a recurring one counts, as then only those are known to
    // the calendar), else the Counter of the recurring holiday of its month and day.
    struct DayLookup
    {
        bool dated = false;
        std::optional<qint64> recurringCounter;
        // The server has not answered yet: nothing is known.
        bool waiting = false;
    };
    DayLookup lookUp(const QDate &day, bool showHolidays);
    // Acts on the look-up at once, or when a server's answer arrives (the
    // latest day asked replaces one still waiting; none acts over a dialog, nor
    // once the current date is another day).
    void lookUpThen(const QDate &day, bool showHolidays, std::function<void(const DayLookup &)> act);

    // False from a failed read until the schedule has been opened.
    [[nodiscard]] bool available() const { return !m_unavailable; }
    // The schedule may have put the database right: it is read again.
    void ScheduleOpened();

signals:
    // The shown month's marks may differ now (the table changed elsewhere, or
    // the server went away): the calendar asks for them again.
    void marksChanged();

private:
    // The recurring list read anew when it is stale; true when it was.
    bool readRecurring();
    void unavailable(const DatabaseStatus &status);
    void tellUnavailable(const QString &text);
    bool readRecurringList();
    void changeAnnounced();
    // A server's answer is in: what was answered Connecting is asked again.
    void answerArrived();
    // The dated days of the month starting at `first`, into m_datedDays: from
    // the months held, or read (with more months, when they can be held).
    bool readMonth(const QDate &first);

    HolidayService *m_service;
    // The month whose dated days are held; null: it must be asked for again.
    QDate m_monthAsked;
    std::vector<QDate> m_datedDays;
    // The dated days of the months from m_heldFirst to m_heldLast (their first
    // days) as one read gave them; null dates: none held.
    QDate m_heldFirst;
    QDate m_heldLast;
    std::vector<QDate> m_heldDays;
    // How long the last read took for each of its months; 0: none timed yet.
    double m_usPerMonth = 0;
    double m_readBudgetUs = ReadBudgetUs;
    int m_monthQueries = 0;
    RecurringList m_recurring;
    bool m_unavailable = false;
    bool m_recurringStale = false;
    bool m_reported = false;
    // The last question found the server still being connected to.
    bool m_connecting = false;
    // The failure was a server out of reach: the month steps try it again.
    bool m_retryable = false;
    QElapsedTimer m_failedAt;
    struct WaitingLookUp
    {
        QDate day;
        bool showHolidays = false;
        std::function<void(const DayLookup &)> act;
    };
    std::optional<WaitingLookUp> m_waitingLookUp;
};
