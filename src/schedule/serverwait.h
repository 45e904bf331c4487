#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

class RecordSet;

// The schedule's first read on a server that has not answered yet: its login
// is tried on a thread of its own first, so that the window shows and answers
// while the server is slow or silent; the rows follow when it answers.
class ServerWait : public QObject
{
public:
    // How long the window waits for the answer before it shows without rows.
    static constexpr unsigned long FirstAnswerMs = 100;

    // `ready`: the server answered after the window showed, the rows may be
    // read; when it does not, the message box says why.
    ServerWait(const RecordSet *records, std::function<void()> ready, QObject *parent);

    // Whether the schedule must wait before it reads: a server not known to
    // answer, whose login did not answer within FirstAnswerMs. A file, an open
    // or kept connection, or a server that answered never waits.
    bool mustWait();

private:
    const RecordSet *m_records;
    std::function<void()> m_ready;
    QPointer<QThread> m_probe;
    bool m_answered = false;
};
