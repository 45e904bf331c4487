#pragma once

#include <QObject>

// Tells when the connection to the session bus is lost (the bus daemon ended,
// the session is over): a program serving or following the link has nobody
// left to talk to. Without a bus at the start it never tells.
class BusLossWatch : public QObject
{
    Q_OBJECT

public:
    explicit BusLossWatch(QObject *parent = nullptr);

signals:
    void lost();

private slots:
    void onDisconnected();
};
