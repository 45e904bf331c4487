#pragma once

#include "platform/link/linkclient.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

// One running OrvClndr on the test's private bus, from start to end.
class CalendarProcess
{
public:
    CalendarProcess();
    ~CalendarProcess();

    // Starts the program (a fresh copy, or the given one with its settings
    // file beside it) and waits until it shows its first date.
    bool start(const QString &program = QString(), const QStringList &arguments = {});
    // The same, with prepare run first in the fresh copy's directory (where its settings live).
    bool start(const std::function<void(const QString &dir)> &prepare);
    // The directory of the running copy, and its settings file.
    [[nodiscard]] QString directory() const { return m_directory; }
    [[nodiscard]] QString settingsFile() const { return m_directory + QStringLiteral("/orvuser.ini"); }
    [[nodiscard]] QProcess &process() { return m_process; }
    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] qint64 pid() const { return m_process.processId(); }

    // A manual link on the date item, for requests, pokes and the window commands.
    [[nodiscard]] LinkClient &date() { return m_date; }
    [[nodiscard]] QString request(const QString &item);
    bool poke(const QString &text);
    [[nodiscard]] QString caption();

    // After this, every notification the calendar sent before it has been delivered.
    void settle();

private:
    QProcess m_process;
    LinkClient m_date;
    QString m_directory;
};

// A client that follows both items with automatic links and keeps every value
// in the order it arrived.
class LinkRecorder : public QObject
{
public:
    struct Notification
    {
        QString item;
        QString value;
        bool operator==(const Notification &other) const { return item == other.item && value == other.value; }
    };

    bool start();
    void clear() { m_log.clear(); }
    [[nodiscard]] const QVector<Notification> &log() const { return m_log; }
    [[nodiscard]] QVector<Notification> statuses() const;

private:
    bool follow(LinkClient &link, const QString &item);

    LinkClient m_dateLink;
    LinkClient m_statusLink;
    QVector<Notification> m_log;
};

std::ostream &operator<<(std::ostream &os, const LinkRecorder::Notification &n);

namespace Items {
inline const QString Date = QStringLiteral("TextLinkCalendar");
inline const QString Status = QStringLiteral("TextLinkStatus");
} // namespace Items
