#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end the program that do not come through its window:
// SIGTERM and SIGHUP (a kill, a shutdown, a closed terminal) and the session
// manager's end of the session, which Qt delivers as a Quit event to the
// application. Each reaches the event loop and is passed on once as
// endRequested(), so that the program can end the way a close does.
class EndRequests : public QObject
{
    Q_OBJECT

public:
    explicit EndRequests(QObject *parent = nullptr);
    ~EndRequests() override;

signals:
    void endRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void request();

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
