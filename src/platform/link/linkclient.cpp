/*
 * Runs one conversation with a source on the session bus. setMode() opens it through open(), which
 * finds the source and starts watching its bus name, and then adds or drops the subscription to
 * property changes. The operations on an open link first pass requireConversation() and then send
 * a blocking call; an error reply goes to failFromBus(), which either ends the conversation or
 * reports a refusal. Failures are left in m_error, which the next operation clears.
 */
#include "platform/link/linkclient.h"

#include <QCoreApplication>

#include "formcalendar_interface.h"
#include "platform/link/linknames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

// Tells a source that has vanished from one that answered with an error. Timeouts are not in the
// list, so a slow source keeps its conversation.
bool isGone(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::Disconnected:
        return true;
    default:
        // QDBusError has no type of its own for this error, so it is known only by its name.
        return error.name() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

} // namespace

namespace LinkErrors {

// Gives an empty text for a number it does not know.
QString textOf(int number)
{
    switch (number) {
    case NoProgramAnswered:
        return QCoreApplication::translate("LinkErrors", "No program answered the conversation request");
    case NoConversationOpen:
        return QCoreApplication::translate("LinkErrors", "No conversation open");
    case SourceRefused:
        return QCoreApplication::translate("LinkErrors", "The linked program refused the operation");
    default:
        return QString();
    }
}

} // namespace LinkErrors

LinkClient::LinkClient(QObject *parent)
    : QObject(parent)
{}

LinkClient::~LinkClient()
{
    close();
}

void LinkClient::setTopic(const QString &applicationAndTopic)
{
    m_topic = applicationAndTopic;
}

void LinkClient::setItem(const QString &item)
{
    m_item = item;
}

// Returns false in every case, so that callers can record the error and leave in one statement.
bool LinkClient::fail(int number, const QString &text)
{
    m_error = {number, text.isEmpty() ? LinkErrors::textOf(number) : text};
    return false;
}

bool LinkClient::failFromBus(const QDBusError &error)
{
    if (isGone(error)) {
        // close() also sets the mode to None, so later operations stop in requireConversation()
        // without asking the bus. It removes the watcher as well, so the caller learns of the end
        // from the error and not from conversationClosed().
        close();
        return fail(LinkErrors::NoConversationOpen);
    }
    const QString text = error.message().isEmpty() ? error.name() : error.message();
    return fail(LinkErrors::SourceRefused, text);
}

bool LinkClient::setMode(Mode mode)
{
    m_error = {};
    if (mode == Mode::None) {
        close();
        m_mode = Mode::None;
        return true;
    }
    // An open conversation is kept when only the mode changes; the topic is looked up again only
    // after the link has been through None.
    if (!m_open && !open())
        return false;
    if (mode == Mode::Automatic) {
        // Subscribing comes before the first read, so that a write between the two is not missed.
        // The mode must be set before request(), which refuses to work while it is None.
        if (!subscribe())
            return false;
        m_mode = mode;
        // An automatic link starts with the item's present value.
        return request().has_value();
    }
    // A manual link keeps the conversation and gives up only the updates.
    unsubscribe();
    m_mode = mode;
    return true;
}

bool LinkClient::open()
{
    const int bar = m_topic.indexOf(QLatin1Char('|'));
    // "OrvClndr|FormCalendar" has its bar at 8 and gives the service org.orvan.OrvClndr and the
    // path /FormCalendar. A missing bar (-1) and an empty application (0) both fail the first
    // test, an empty topic the second.
    if (bar <= 0 || bar == m_topic.size() - 1 || m_item.isEmpty())
        return fail(LinkErrors::SourceRefused, QStringLiteral("Invalid link: ") + m_topic + QLatin1Char('!') + m_item);
    m_service = LinkNames::serviceFor(m_topic.left(bar));
    m_path = LinkNames::pathFor(m_topic.mid(bar + 1));

    QDBusConnection connection = bus();
    if (!connection.isConnected() || !connection.interface())
        return fail(LinkErrors::NoProgramAnswered);

    // The name is claimed at start-up before the window exists: give the window
    // a moment to appear before calling it no answer.
    const QDeadlineTimer deadline(m_objectWaitMs);
    // Only an unknown object is worth another try, every 20 ms; an unowned name or any other error
    // ends the wait at once. The deadline is tested after the probe, so even a wait of 0 probes
    // once.
    for (;;) {
        if (!connection.interface()->isServiceRegistered(m_service).value())
            return fail(LinkErrors::NoProgramAnswered);
        QDBusMessage probe = QDBusMessage::createMethodCall(m_service, m_path, PropertiesInterface,
                                                            QStringLiteral("Get"));
        // Reading the item itself shows in one call that the object, its interface and the item
        // are all there.
        probe << QString::fromLatin1(OrgOrvanOrvClndrFormCalendarInterface::staticInterfaceName()) << m_item;
        // Otherwise the bus could start the program just to answer the probe.
        probe.setAutoStartService(false);
        const QDBusMessage reply = connection.call(probe, QDBus::Block);
        if (reply.type() == QDBusMessage::ReplyMessage)
            break;
        const QDBusError error(reply);
        if (error.type() != QDBusError::UnknownObject)
            return failFromBus(error);
        if (deadline.hasExpired())
            return fail(LinkErrors::NoProgramAnswered);
        QThread::msleep(20);
    }

    // Later calls build their own messages and take only the interface name from this proxy, so it
    // must exist for as long as m_open is true.
    m_proxy = std::make_unique<OrgOrvanOrvClndrFormCalendarInterface>(m_service, m_path, connection);
    m_watcher = new QDBusServiceWatcher(m_service, connection, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        close();
        emit conversationClosed();
    });
    m_open = true;
    return true;
}

// Does nothing harmful when no conversation is open: unsubscribe() returns at once and the
// pointers are already null. m_service and m_path keep their values until open() sets them again,
// as unsubscribe() needs them.
void LinkClient::close()
{
    unsubscribe();
    delete m_watcher;
    m_watcher = nullptr;
    m_proxy.reset();
    m_open = false;
    m_mode = Mode::None;
}

bool LinkClient::subscribe()
{
    // Setting Automatic on a link that is already automatic keeps the one subscription and only
    // reads the item again.
    if (m_subscribed)
        return true;
    m_subscribed = bus().connect(m_service, m_path, PropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                                 SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    return m_subscribed ? true : failFromBus(bus().lastError());
}

void LinkClient::unsubscribe()
{
    if (!m_subscribed)
        return;
    // The arguments must equal those given to connect() in subscribe(), or the subscription is not
    // found.
    bus().disconnect(m_service, m_path, PropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    m_subscribed = false;
}

void LinkClient::onPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    // The signal reports on every interface of the object, so those of other interfaces are passed
    // over, as is a change that arrives when the link is not automatic.
    if (m_mode != Mode::Automatic
        || interface != QLatin1String(OrgOrvanOrvClndrFormCalendarInterface::staticInterfaceName()))
        return;
    // A change of another property, such as the status, does not contain the item and is passed
    // over.
    const auto value = changed.constFind(m_item);
    if (value != changed.constEnd())
        emit received(value->toString());
}

bool LinkClient::requireConversation()
{
    m_error = {};
    if (!m_open || m_mode == Mode::None)
        return fail(LinkErrors::NoConversationOpen);
    return true;
}

// Needs an open conversation, since it uses m_proxy unchecked. It does not emit received(), so
// that caption() can share it without its text being taken for the item's value.
std::optional<QString> LinkClient::read(const QString &property)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, PropertiesInterface, QStringLiteral("Get"));
    call << m_proxy->interface() << property;
    call.setAutoStartService(false);
    const QDBusMessage reply = bus().call(call, QDBus::Block);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        failFromBus(QDBusError(reply));
        return std::nullopt;
    }
    // The reply holds the value inside a D-Bus variant, which has to be unwrapped before the text
    // can be read.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

std::optional<QString> LinkClient::request()
{
    if (!requireConversation())
        return std::nullopt;
    const auto value = read(m_item);
    if (value)
        emit received(*value);
    return value;
}

bool LinkClient::poke(const QString &value)
{
    if (!requireConversation())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, PropertiesInterface, QStringLiteral("Set"));
    // Set expects a variant as its third argument. A bare string would be sent with type s instead
    // of v and would not fit the method's signature.
    call << m_proxy->interface() << m_item << QVariant::fromValue(QDBusVariant(value));
    call.setAutoStartService(false);
    const QDBusMessage reply = bus().call(call, QDBus::Block);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failFromBus(QDBusError(reply));
    return true;
}

std::optional<QString> LinkClient::caption()
{
    if (!requireConversation())
        return std::nullopt;
    return read(LinkNames::CaptionProperty);
}

// Callers must have passed requireConversation() first, as the interface name comes from m_proxy.
bool LinkClient::callMethod(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, m_proxy->interface(), method);
    call.setAutoStartService(false);
    const QDBusMessage reply = bus().call(call, QDBus::Block);
    return reply.type() == QDBusMessage::ReplyMessage ? true : failFromBus(QDBusError(reply));
}

bool LinkClient::activate()
{
    if (!requireConversation())
        return false;
    return callMethod(QStringLiteral("Activate"));
}

bool LinkClient::closeSource()
{
    if (!requireConversation())
        return false;
    // Only asks the source to close; the link itself stays open until the source's name leaves the
    // bus or a later call finds it gone.
    return callMethod(QStringLiteral("Close"));
}
