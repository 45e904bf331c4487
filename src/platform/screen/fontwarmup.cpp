#include "platform/screen/fontwarmup.h"

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::mutex loading;
std::thread loader;
bool started = false;

} // namespace

namespace FontWarmUp {

void start()
{
    const std::lock_guard<std::mutex> lock(loading);
    if (started)
        return;
    // The toolkit's platform code takes a startup notice's id out of the
    // environment while it connects; fontconfig reads the environment without
    // a lock, so such a start loads the fonts after the application object.
    if (std::getenv("DESKTOP_STARTUP_ID"))
        return;
    started = true;
    std::setlocale(LC_ALL, "");
    std::atexit(finish);
    loader = std::thread([] { FcInit(); });
}

void finish()
{
    const std::lock_guard<std::mutex> lock(loading);
    if (loader.joinable())
        loader.join();
}

} // namespace FontWarmUp
