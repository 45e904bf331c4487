#include "platform/screen/fontwarmup.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>
#include <fcntl.h>

#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// What the thread is told once fontconfig is loaded.
enum class Next { Wait, ListFonts, Stop };

std::mutex state;
std::condition_variable told;
Next next = Next::Wait;
bool started = false;
std::thread loader;
// Held over the thread's start and its join (finish() runs from the first
// window and at exit); taken before `state`, which the thread takes alone.
std::mutex joining;

void load()
{
    FcInit();
    std::unique_lock<std::mutex> lock(state);
    told.wait(lock, [] { return next != Next::Wait; });
    const bool list = next == Next::ListFonts;
    lock.unlock();
    // Qt's font database is guarded by a lock of its own.
    if (list)
        (void)QFontDatabase::families();
}

// A program started with a standard descriptor closed puts /dev/null there
// before it opens anything; a file the thread opened first would take the number.
bool standardFilesOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            return false;
    }
    return true;
}

void tell(Next what)
{
    {
        const std::lock_guard<std::mutex> lock(state);
        if (next != Next::Wait)
            return;
        next = what;
    }
    told.notify_all();
}

} // namespace

namespace FontWarmUp {

void start()
{
    const std::lock_guard<std::mutex> join(joining);
    const std::lock_guard<std::mutex> lock(state);
    if (started)
        return;
    // The toolkit's platform code takes a startup notice's id out of the
    // environment while it connects; fontconfig reads the environment without
    // a lock, so such a start loads the fonts after the application object,
    // as does one whose standard files are still to be opened.
    if (std::getenv("DESKTOP_STARTUP_ID") || !standardFilesOpen())
        return;
    started = true;
    std::setlocale(LC_ALL, "");
    std::atexit(finish);
    loader = std::thread(load);
}

void listFonts()
{
    if (qGuiApp)
        tell(Next::ListFonts);
}

void finish()
{
    tell(Next::Stop);
    const std::lock_guard<std::mutex> lock(joining);
    if (loader.joinable())
        loader.join();
}

} // namespace FontWarmUp
