/*
 * Answers the D-Bus property calls Get, GetAll and Set for the date link out of the LinkSource it
 * is attached to. Reads take the source's current values through GetAll, which Get also uses. A
 * write passes its checks one after another and reaches the source only after the last; the first
 * that fails sends an error reply and ends the call. The delayed-reply mark on the message tells
 * that an error has already gone out.
 */
#include "platform/link/linkproperties.h"

#include "platform/link/linknames.h"
#include "platform/link/linksource.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace {

bool isOurs(const QString &interface)
{
    return interface.isEmpty() || interface == LinkNames::Interface;
}

void refuse(const QDBusMessage &message, const QString &name, const QString &text)
{
    // Keeps QtDBus from also sending the slot's return value as a reply, so the caller gets the
    // error alone.
    message.setDelayedReply(true);
    QDBusConnection::sessionBus().send(message.createErrorReply(name, text));
}

QString dbusError(QDBusError::ErrorType type)
{
    return QDBusError::errorString(type);
}

} // namespace

LinkProperties::LinkProperties(LinkSource *source)
    : QDBusAbstractAdaptor(source)
    , m_source(source)
{
    setAutoRelaySignals(false);
}

QVariantMap LinkProperties::GetAll(const QString &interface, const QDBusMessage &message)
{
    if (!isOurs(interface)) {
        refuse(message, dbusError(QDBusError::UnknownInterface), QStringLiteral("No such interface ") + interface);
        return {};
    }
    return {{LinkNames::DateItem, m_source->textLinkCalendar()},
            {LinkNames::StatusItem, m_source->textLinkStatus()},
            {LinkNames::CaptionProperty, m_source->caption()}};
}

QDBusVariant LinkProperties::Get(const QString &interface, const QString &name, const QDBusMessage &message)
{
    const QVariantMap all = GetAll(interface, message);
    // GetAll has refused the interface and answered; going on with its empty map would send a
    // second error for the same call.
    if (message.isDelayedReply())
        return {};
    if (!all.contains(name)) {
        refuse(message, dbusError(QDBusError::UnknownProperty), QStringLiteral("No such property ") + name);
        return {};
    }
    return QDBusVariant(all.value(name));
}

namespace {

// The D-Bus type of the value inside the variant (the call's own signature is
// always ssv): "i" for int32 42, "as" for a list of strings.
QString valueSignature(const QVariant &value)
{
    // A value QtDBus has no registered type for arrives still packed, and only the argument itself
    // knows its signature.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    if (const char *signature = QDBusMetaType::typeToSignature(value.metaType()))
        return QString::fromLatin1(signature);
    return QString::fromLatin1(value.metaType().name());
}

} // namespace

void LinkProperties::Set(const QString &interface, const QString &name, const QDBusVariant &value,
                         const QDBusMessage &message)
{
    if (!isOurs(interface)) {
        refuse(message, dbusError(QDBusError::UnknownInterface), QStringLiteral("No such interface ") + interface);
        return;
    }
    // Tested before the unknown names, so that an existing item is reported as read-only rather
    // than missing.
    if (name == LinkNames::StatusItem || name == LinkNames::CaptionProperty) {
        refuse(message, dbusError(QDBusError::PropertyReadOnly), name + QStringLiteral(" is read-only"));
        return;
    }
    if (name != LinkNames::DateItem) {
        refuse(message, dbusError(QDBusError::UnknownProperty), QStringLiteral("No such property ") + name);
        return;
    }
    const QVariant &v = value.variant();
    // The type must match exactly, since toString() below would turn an int32 42 into "42".
    if (v.metaType() != QMetaType::fromType<QString>()) {
        refuse(message, dbusError(QDBusError::InvalidArgs),
               QStringLiteral("TextLinkCalendar takes a string (type s), not %1").arg(valueSignature(v)));
        return;
    }
    const QString text = v.toString();
    // Counts UTF-16 units: 256 pass, 257 are refused.
    if (text.size() > LinkNames::MaxDateTextLength) {
        refuse(message, dbusError(QDBusError::InvalidArgs),
               QStringLiteral("TextLinkCalendar takes at most %1 characters").arg(LinkNames::MaxDateTextLength));
        return;
    }
    // Tests isRetired(), not isEnding(): after setEnding() alone a write is still taken.
    if (m_source->isRetired()) {
        refuse(message, LinkNames::EndingError, QStringLiteral("The calendar is ending; the date was not taken"));
        return;
    }
    // The success reply goes out only after this call returns.
    m_source->setTextLinkCalendar(text);
}
