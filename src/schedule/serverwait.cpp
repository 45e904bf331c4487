/*
 * Tries a server's login on a separate thread, so that the window need not hang on it before the
 * first read. The caller asks mustWait: false means go on and read, true means the rows come later
 * through m_ready. A probe that outlasts the short wait reports through its finished signal, which
 * needs a running event loop.
 */
#include "schedule/serverwait.h"

#include "holidaydata/databasestatus.h"
#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/recordset/keptconnection.h"
#include "holidaydata/recordset/recordset.h"
#include "dialogs/message3dstate.h"
#include "support/messageask.h"

#include <QThread>

#include <memory>
#include <utility>

ServerWait::ServerWait(const RecordSet *records, std::function<void()> ready, QObject *parent)
    : QObject(parent)
    , m_records(records)
    , m_ready(std::move(ready))
{}

bool ServerWait::mustWait()
{
    const DatabaseEngine &engine = m_records->engine();
    if (m_answered || engine.isFile() || m_records->isOpen() || KeptConnection::has(engine, m_records->databaseName()))
        return false;
    if (m_probe)
        return true;
    // Shared by the thread and the finished handler, so the result outlives whichever lets go
    // first.
    auto result = std::make_shared<DatabaseStatus>();
    const DatabaseEngine *server = &engine;
    QThread *probe = QThread::create([server, result] { *result = server->probe(); });
    connect(probe, &QThread::finished, probe, &QObject::deleteLater);
    probe->start();
    // A server that answers at once is read as a file is: the rows are there when the window shows.
    if (probe->wait(FirstAnswerMs)) {
        // A quick failure also returns false; m_answered then stays false, so a later call probes
        // again.
        m_answered = result->ok();
        return false;
    }
    m_probe = probe;
    connect(probe, &QThread::finished, this, [this, result] {
        m_probe = nullptr;
        m_answered = result->ok();
        if (m_answered)
            m_ready();
        else
            MessageAsk::Tell(HolidayDatabaseMessage(m_records->databaseName(), *result), MessageStyle::MB_ICONSTOP,
                             HolidayDatabaseTitle());
    });
    return true;
}
