#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class OrgOrvanOrvClndrFormCalendarInterface;
class QDBusError;
class QDBusServiceWatcher;

// A failed link operation, numbered as programs of the family expect.
struct LinkError
{
    int number = 0;
    QString text;

    [[nodiscard]] bool isError() const { return number != 0; }
};

namespace LinkErrors {

// Nobody owns the application's bus name, or its topic object never appeared.
constexpr int NoProgramAnswered = 282;
// The link is off, or the source has left the bus since it was opened.
constexpr int NoConversationOpen = 293;
// The source or the bus refused the operation; the text is the bus's own.
constexpr int SourceRefused = 285;

[[nodiscard]] QString textOf(int number);

} // namespace LinkErrors

// The client side of one link, held the way a text box holds it: a topic
// "application|topic", an item, and a link mode. Manual links read the item
// only on request; automatic links also receive every write of the item, in
// the order the source wrote them. All calls block until the source answered.
class LinkClient : public QObject
{
    Q_OBJECT

public:
    enum class Mode { None = 0, Automatic = 1, Manual = 2 };

    explicit LinkClient(QObject *parent = nullptr);
    ~LinkClient() override;

    // Take effect the next time the link is switched on.
    void setTopic(const QString &applicationAndTopic);
    void setItem(const QString &item);
    [[nodiscard]] QString topic() const { return m_topic; }
    [[nodiscard]] QString item() const { return m_item; }
    [[nodiscard]] Mode mode() const { return m_mode; }

    // Opens the conversation (Manual, Automatic) or ends it (None). When the
    // application's name is owned but its topic is not served yet, waits up to
    // objectWaitMs for it before giving up with NoProgramAnswered.
    bool setMode(Mode mode);
    // Reads the item once; the value is also passed on through received().
    std::optional<QString> request();
    // Writes the item; the source runs its change handling before it answers.
    bool poke(const QString &value);

    // The source window's caption and its two commands.
    std::optional<QString> caption();
    bool activate();
    bool closeSource();

    [[nodiscard]] const LinkError &lastError() const { return m_error; }
    void setObjectWaitMs(int ms) { m_objectWaitMs = ms; }

signals:
    // Every value of the item that reaches this link: requests and automatic updates.
    void received(const QString &value);
    // The source left the bus; requests and pokes now fail with NoConversationOpen.
    void conversationClosed();

private slots:
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    bool open();
    void close();
    bool subscribe();
    void unsubscribe();
    bool fail(int number, const QString &text = QString());
    bool failFromBus(const QDBusError &error);
    // Calls a method of the source without letting the bus start a calendar for it.
    bool callMethod(const QString &method);
    bool requireConversation();
    std::optional<QString> read(const QString &property);

    QString m_topic;
    QString m_item;
    Mode m_mode = Mode::None;
    QString m_service;
    QString m_path;
    bool m_open = false;
    bool m_subscribed = false;
    int m_objectWaitMs = 2000;
    LinkError m_error;
    std::unique_ptr<OrgOrvanOrvClndrFormCalendarInterface> m_proxy;
    QDBusServiceWatcher *m_watcher = nullptr;
};
