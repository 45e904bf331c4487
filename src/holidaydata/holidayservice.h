#pragma once

#include "holidaydata/databasestatus.h"
#include "holidaydata/holiday.h"
#include "holidaydata/recurringlist.h"

#include <QDate>
#include <QObject>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct BulkProgress;
class DatabaseEngine;
class HolidayServiceWrites;
class RecordSet;
class ServerAnswers;
class ServerThread;

// What the service answers: the values asked for, or why there are none (the
// value is then empty).
template<typename T>
struct HolidayAnswer
{
    DatabaseStatus status;
    T value{};

    explicit operator bool() const { return status.ok(); }
};

// The holidays of one database file as values, for windows that show them and
// know nothing of connections, query texts or engines. Each kind of question
// has a record set (and so a connection) of its own, so that one question never
// sees the rows of another; every call reads the table anew. The engine behind
// it is the one given (SQLite unless told otherwise); nothing here shows
// anything. The Holiday values it gives leave MonthDay empty: that is the
// schedule's sort key, and Date says the same.
//
// On an engine that announces changes (a database server), the service
// follows them over a connection of its own from its first answer on, and
// says when the table has changed or the server has gone away.
class HolidayService : public QObject
{
    Q_OBJECT

public:
    explicit HolidayService(const QString &databaseName, QObject *parent = nullptr);
    HolidayService(const QString &databaseName, const DatabaseEngine &engine, QObject *parent = nullptr);
    ~HolidayService() override;

    [[nodiscard]] QString databaseName() const { return m_databaseName; }
    [[nodiscard]] const DatabaseEngine &engine() const { return m_engine; }

    // The days from first to last that have dated holidays, ascending, each once:
    // what a month's marks need, without reading the holidays themselves.
    HolidayAnswer<std::vector<QDate>> datedDaysBetween(const QDate &first, const QDate &last);
    // Every holiday dated from first to last, by date.
    HolidayAnswer<QVector<Holiday>> holidaysBetween(const QDate &first, const QDate &last);
    // The holidays the calendar shows on a day: those dated that day and the
    // recurring ones of its month and day (29 February's on 1 March), by date.
    HolidayAnswer<QVector<Holiday>> holidaysOn(const QDate &day);
    // The holidays dated exactly that day, by date.
    HolidayAnswer<QVector<Holiday>> holidaysDatedOn(const QDate &day);
    // One entry per month and day of the recurring holidays (see RecurringList).
    HolidayAnswer<RecurringList> recurringHolidays();

    // Many holidays at once (a file, a country's public holidays), on a
    // connection of their own. Those already there (DuplicateKey) are counted,
    // not stored again.
    struct AddCounts
    {
        int added = 0;
        int alreadyThere = 0;
    };
    // One write transaction: the new ones are stored, or on any failure none.
    // With progress (from a thread of its own) it tells how far it has come and
    // stops, storing none, soon after progress->cancelled is set.
    HolidayAnswer<AddCounts> addHolidays(const std::vector<Holiday> &holidays, BulkProgress *progress = nullptr);
    // What addHolidays would do now, without writing.
    HolidayAnswer<AddCounts> countNewHolidays(const std::vector<Holiday> &holidays);
    // Every holiday, in the order they were added, MonthDay included.
    HolidayAnswer<std::vector<Holiday>> allHolidays();
    // The same one at a time, as the query reads them, so that none is held
    // longer than `each` holds it; `each` answers false to stop.
    DatabaseStatus forEachHoliday(const std::function<bool(const Holiday &)> &each);

    // Whether another connection (another program) has changed the file, or
    // another file is now under the name, since the last call: one pragma and
    // one stat, for a window that wants to know when to ask again.
    [[nodiscard]] bool changedElsewhere();
    // Whether changedElsewhere tells every change made since its last call:
    // the file is open and its data version known. Not so before the first
    // answer, nor on a server, which announces its changes instead.
    [[nodiscard]] bool seesChangesElsewhere() const;

    // For a window, which must never wait on the network: on a server, every
    // question goes to a thread of its own, which holds the connection and
    // follows the changes there. A question whose answer is not in yet answers
    // Connecting (no values) at once; answered then says to ask again, and the
    // answer is kept until the table changes (holidaysChanged) or the server
    // goes (connectionLost). A file is asked as before.
    void connectInBackground();
    // Whether a question sent that way, or a schedule's first login, is still
    // waiting or under way in this program: a program that ends then cannot wait for it (a silent server
    // keeps it up to its connect_timeout, a held one for ever), and must end
    // without unloading Qt's database driver under it.
    [[nodiscard]] static bool connectsUnderWay();
    // The thread those questions go to, for a helper's own on the same
    // connection; none on a file or before connectInBackground.
    [[nodiscard]] ServerThread *serverThread() const;

    // Whether changes are being followed now.
    [[nodiscard]] bool followsChanges() const;

    // On a server, the record set that every question here reads through, for
    // a helper's own queries on the same connection: it takes its rows out
    // before the next question.
    RecordSet &serverRecords() { return recordsFor(Recurring); }

signals:
    // Someone changed the table (several changes close together: once), or the
    // server is back after changes may have been missed.
    void holidaysChanged();
    // The server went away while changes were followed.
    void connectionLost(const DatabaseStatus &status);
    // A question that was answered Connecting has its answer now (see connectInBackground).
    void answered();

private:
    enum Question { DatedDays, Range, OnDay, DatedOn, Recurring, QuestionCount };
    RecordSet &recordsFor(Question question);
    // The answer the thread has given, or Connecting after sending it there.
    template<typename T>
    HolidayAnswer<T> askOffThread(Question question, const QDate &first, const QDate &last, bool latestOnly,
                                  std::function<HolidayAnswer<T>(HolidayService &)> ask);
    HolidayAnswer<QVector<Holiday>> holidaysOf(RecordSet &set);
    // After every answer: follows changes while the database answers.
    void followChanges(const DatabaseStatus &status);
    void stopFollowing();
    void checkFollower();

    const DatabaseEngine &m_engine;
    QString m_databaseName;
    std::array<RecordSet *, QuestionCount> m_sets{};
    bool m_daysTable = true;
    std::unique_ptr<HolidayServiceWrites> m_writes;
    bool m_listening = false;
    ServerAnswers *m_answers = nullptr;
    bool m_following = false;
    bool m_lost = false;
    QTimer *m_changes = nullptr;
    QTimer *m_watch = nullptr;
};
