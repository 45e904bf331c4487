/*
 * Runs the calendar as a separate process and talks to it over the session bus. Starting it means
 * launching the program, waiting until its link answers and then until its caption shows a date.
 * Pokes and caption reads go over that same link, while requests and pings are plain bus calls. A
 * recorder follows the date and status items on links of its own and logs what arrives, in order.
 */
#include "calendarprocess.h"

#include "platform/link/linknames.h"
#include "common/testsupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>

#include <ostream>

CalendarProcess::CalendarProcess()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

CalendarProcess::~CalendarProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // The process is killed, not asked to close, and given up to five seconds to end before
        // its QProcess is destroyed.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool CalendarProcess::start(const std::function<void(const QString &dir)> &prepare)
{
    const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
    // Called before the launch, so that files it puts beside the program are there from the first
    // moment.
    prepare(QFileInfo(program).absolutePath());
    return start(program);
}

bool CalendarProcess::start(const QString &program, const QStringList &arguments)
{
    const QString path = program.isEmpty() ? TestSupport::programPath(QStringLiteral("OrvClndr")) : program;
    m_directory = QFileInfo(path).absolutePath();
    // Its holiday database is created in the working directory: the program's own.
    m_process.setWorkingDirectory(QFileInfo(path).absolutePath());
    m_process.start(path, arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    m_date.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    m_date.setItem(LinkNames::DateItem);
    // The process runs before its link answers, so the attempt is repeated until it succeeds or
    // the time is up.
    const bool linked = TestSupport::waitFor([this] { return m_date.setMode(LinkClient::Mode::Manual); },
                                             TestSupport::ProgramStartMs);
    // The caption changes from the program's title to the date at the first display.
    return linked
        && TestSupport::waitFor(
               [this] { return caption() != QStringLiteral("Orvan Calendar") && !caption().isEmpty(); },
               TestSupport::ProgramStartMs);
}

QString CalendarProcess::request(const QString &item)
{
    QDBusMessage call = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << LinkNames::Interface << item;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    // An error reply holds no variant, so the result is then an empty string.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

bool CalendarProcess::poke(const QString &text)
{
    return m_date.poke(text);
}

QString CalendarProcess::caption()
{
    return m_date.caption().value_or(QString());
}

void CalendarProcess::settle()
{
    QDBusMessage ping = QDBusMessage::createMethodCall(LinkNames::Service, LinkNames::ObjectPath,
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    // The call blocks until the answer comes. The bus keeps one sender's messages in order, so
    // what the calendar sent earlier has arrived too.
    QDBusConnection::sessionBus().call(ping);
    // Signals that came before the answer are queued by now.
    QCoreApplication::processEvents();
}

bool LinkRecorder::follow(LinkClient &link, const QString &item)
{
    link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    link.setItem(item);
    // Connected before the mode is set, so values sent while the link starts are caught; the item
    // is copied because the handler outlives this call.
    connect(&link, &LinkClient::received, this, [this, item](const QString &value) { m_log.append({item, value}); });
    return link.setMode(LinkClient::Mode::Automatic);
}

bool LinkRecorder::start()
{
    // If the date link fails, the status link is not tried.
    const bool ok = follow(m_dateLink, LinkNames::DateItem) && follow(m_statusLink, LinkNames::StatusItem);
    // The present values that start an automatic link are no notifications.
    QCoreApplication::processEvents();
    m_log.clear();
    return ok;
}

QVector<LinkRecorder::Notification> LinkRecorder::statuses() const
{
    QVector<Notification> result;
    for (const Notification &n : m_log)
        if (n.item == LinkNames::StatusItem)
            result.append(n);
    return result;
}

std::ostream &operator<<(std::ostream &os, const LinkRecorder::Notification &n)
{
    return os << n.item.toStdString() << "=\"" << n.value.left(40).toStdString() << (n.value.size() > 40 ? "..." : "")
              << '"';
}
