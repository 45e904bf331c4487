#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HolidayService;
class QDBusArgument;
class ServerThread;
class WorkingDays;

// One holiday of HolidaysBetween, as (ssb): ISO date, description, day off.
struct HolidayEntry
{
    QString date;
    QString description;
    bool dayOff = false;
};
using HolidayEntryList = QList<HolidayEntry>;
QDBusArgument &operator<<(QDBusArgument &argument, const HolidayEntry &entry);
const QDBusArgument &operator>>(const QDBusArgument &argument, HolidayEntry &entry);
Q_DECLARE_METATYPE(HolidayEntry)
Q_DECLARE_METATYPE(HolidayEntryList)

// The holidays and working days for linked programs, at /Holidays beside the
// date link (interface org.orvan.OrvClndr.Holidays). Answered from a holiday
// service of its own on the calendar's database, with the working week of the
// settings; the calendar window is never asked. On a server every question is
// answered from the calendar's server thread (a delayed reply), so that the bus
// serves other calls, the date link's too, while the server is slow or silent.
class HolidaysBus : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    // On a server, `serverThread` is the calendar's, whose connection the
    // questions share; it ends before this does, and no call is served then.
    HolidaysBus(const QString &databaseFile, ServerThread *serverThread, QObject *parent = nullptr);
    ~HolidaysBus() override;

    // Exports the object on the session bus; false when there is no bus or the path is taken.
    bool publish();

public slots:
    bool IsDayOff(const QString &date, QString &reason);
    int WorkingDaysBetween(const QString &from, const QString &to);
    QString AddWorkingDays(const QString &date, int n);
    HolidayEntryList HolidaysBetween(const QString &from, const QString &to);

private:
    // How long a caller waits for its reply when it sets no time of its own.
    static constexpr int CallerGivesUpMs = 25000;
    // The reply to a call, made from the working days of the week asked with.
    using Reply = std::function<QDBusMessage(WorkingDays &, const QDBusMessage &call)>;
    // The day of an argument, or an InvalidArgs answer and nothing.
    bool dayOf(const QString &text, QDate &day);
    // Answers the call being served: at once on a file, later on a server.
    void answer(Reply reply);

    HolidayService *m_service = nullptr;
    std::unique_ptr<WorkingDays> m_days;
    // A server's: the working days live on its thread, made at the first question.
    struct ServerDays;
    std::shared_ptr<ServerDays> m_serverDays;
    ServerThread *m_thread = nullptr;
};
