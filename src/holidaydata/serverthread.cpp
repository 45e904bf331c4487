/*
 * Runs jobs one after the other in the event loop of the thread that the holiday service is moved
 * to. Ending is queued there too, so jobs posted earlier come first and skip their work.
 */
#include "holidaydata/serverthread.h"

#include "holidaydata/holidayservice.h"

#include <QThread>

namespace {

std::atomic<int> jobsUnderWay{0};

} // namespace

ServerThread::ServerThread(const QString &databaseName, const DatabaseEngine &engine)
    : m_thread(new QThread)
    , m_service(new HolidayService(databaseName, engine))
{
    m_thread->setObjectName(QStringLiteral("orvan-server"));
    m_service->moveToThread(m_thread);
    m_thread->start();
}

ServerThread::~ServerThread()
{
    m_ending->store(true);
    HolidayService *service = m_service;
    QThread *thread = m_thread;
    // Queued behind the jobs, which see the end and return at once.
    QMetaObject::invokeMethod(service, [service, thread, last = m_atEnd] {
        if (last)
            last();
        // Deleted on the thread it lives on, before the event loop is told to quit.
        delete service;
        thread->quit();
    });
    m_thread->wait();
    delete m_thread;
}

void ServerThread::post(Job job)
{
    // Counted before it is queued, so a waiting job shows in underWay; a dropped job is counted
    // down too.
    ++jobsUnderWay;
    HolidayService *service = m_service;
    QMetaObject::invokeMethod(service, [service, job = std::move(job), ending = m_ending] {
        if (!ending->load())
            job(*service);
        --jobsUnderWay;
    });
}

bool ServerThread::underWay()
{
    return jobsUnderWay.load() > 0;
}
