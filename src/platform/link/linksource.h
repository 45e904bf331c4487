#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

// The source side of the date link: the two items a linked program reads,
// follows and pokes, plus the window caption and the Activate / Close commands.
// Served on the session bus through the adaptor generated from the interface XML.
class LinkSource : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(QString TextLinkCalendar READ textLinkCalendar WRITE setTextLinkCalendar)
    Q_PROPERTY(QString TextLinkStatus READ textLinkStatus)
    Q_PROPERTY(QString Caption READ caption)

public:
    explicit LinkSource(QObject *parent = nullptr);

    // Exports the object on the session bus; false when there is no bus or the path is taken.
    bool publish();
    [[nodiscard]] bool isPublished() const { return m_published; }
    // From Close or Esc on: Activate is answered with the ending error, so that
    // a new start of the program waits for this one instead of handing over to it.
    void setEnding() { m_ending = true; }
    [[nodiscard]] bool isEnding() const { return m_ending || m_retired; }
    [[nodiscard]] bool isRetired() const { return m_retired; }
    // Ends the link: the object leaves the bus and later writes are refused, so
    // that what was announced last stays last. Waits until every announcement
    // sent so far has left the program.
    void retire();

    [[nodiscard]] QString textLinkCalendar() const { return m_date; }
    [[nodiscard]] QString textLinkStatus() const { return m_status; }
    [[nodiscard]] QString caption() const { return m_caption; }

    // Every write is announced to linked programs, also when the text repeats.
    void setTextLinkCalendar(const QString &text);
    void setTextLinkStatus(const QString &text);
    void setCaption(const QString &text);

public slots:
    void Activate();
    void Close();

signals:
    // After each write of the date item, whoever wrote it.
    void dateItemChanged(const QString &text);
    // Every write of either item, in write order, as linked programs see them.
    void itemWritten(const QString &item, const QString &value);
    void activateRequested();
    void closeRequested();

private:
    void announce(const QString &item, const QString &value);

    QString m_date;
    QString m_status;
    QString m_caption;
    bool m_published = false;
    bool m_ending = false;
    bool m_retired = false;
};

// Waits until every message this program has sent on the session bus has left it.
void FlushSessionBus();
