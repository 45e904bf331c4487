#pragma once

#include <QObject>

class DatabaseEngine;
class QString;
class QTimer;

// A record set's ear for other programs' changes on an engine that announces
// them (a server): listens on the set's own connection and says so once for
// several changes close together.
class RecordSetListener : public QObject
{
    Q_OBJECT

public:
    RecordSetListener(const DatabaseEngine &engine, QObject *parent);

    // Subscribes on the set's connection (after each open).
    void listen(const QString &connectionName);
    [[nodiscard]] bool listens() const { return m_listens; }

signals:
    void changedByOthers();

private:
    const DatabaseEngine &m_engine;
    QTimer *m_gathered;
    bool m_listens = false;
};
