#include "support/endrequests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may do next to nothing: it writes the signal's number into
// a socket that the event loop watches.
int signalSocket[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = char(number);
    const ssize_t written = ::write(signalSocket[1], &byte, 1);
    (void)written;
}

constexpr int HandledSignals[] = {SIGTERM, SIGHUP};

} // namespace

EndRequests::EndRequests(QObject *parent)
    : QObject(parent)
{
    if (signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signalSocket[0], bytes, sizeof bytes) > 0) {
        }
        request();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

EndRequests::~EndRequests()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
}

bool EndRequests::eventFilter(QObject *watched, QEvent *event)
{
    // The end request ends the program itself; Qt's own handling of the Quit
    // would close every window first, under any handler that is running.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        request();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void EndRequests::request()
{
    if (m_requested)
        return;
    m_requested = true;
    emit endRequested();
}
