#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class LinkSource;

// The calendar's side of the date link: what it publishes (caption, date item,
// status) and what linked programs ask of it. A picker keeps the link to itself.
class CalendarLink : public QObject
{
    Q_OBJECT

public:
    // `served`: the link goes on the session bus at once.
    CalendarLink(const QString &caption, bool served, QObject *parent);

    [[nodiscard]] LinkSource *source() const { return m_link; }

    // The caption and the date item follow the date; the very first display
    // leaves the date item as a client may have set it.
    void PublishDate(const QDate &date);
    void SetStatus(const QString &text);
    // "FirstTime" until the first display, then empty.
    [[nodiscard]] QString tag() const;
    // The date the date item holds, announced in the status; nothing when it
    // holds no date.
    std::optional<QDate> DateFromLink();

signals:
    // A write of the date item asks the calendar to move by this many days.
    void moveRequested(qint64 days);
    void activateRequested();
    void closeRequested();

private:
    void onDateItemChanged(const QString &text);

    LinkSource *m_link;
    bool m_firstTime = true;
};
