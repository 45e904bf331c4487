// Starts a program and reports how long it took until its first top-level
// window was mapped, the program's resident memory at that moment and 0.3 s
// later (after its first activation has done its work):
//   MS RSS_AT_MAP RSS_AFTER      (KiB)
// A program that does not map within ORV_MAPWATCH_TIMEOUT_MS (10 s) is ended
// and mapwatch fails. Needs an X server with no window manager (Xvfb), so that
// maps reach the root.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapwatch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "mapwatch: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const char *limitText = std::getenv("ORV_MAPWATCH_TIMEOUT_MS");
    const double limitMs = limitText ? std::atof(limitText) : 10000.0;
    auto elapsedMs = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double ms = -1;
    long rss = -1;
    bool failed = false;
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    while (ms < 0 && !failed) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped && ms < 0) {
                ms = elapsedMs();
                rss = residentKb(pid);
            }
        }
        if (ms >= 0)
            break;
        const double left = limitMs - elapsedMs();
        if (left <= 0 || xcb_connection_has_error(x) || waitpid(pid, nullptr, WNOHANG) == pid) {
            failed = true;
            break;
        }
        poll(&watched, 1, int(left) + 1);
    }
    long after = -1;
    if (ms >= 0) {
        usleep(300 * 1000);
        after = residentKb(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    if (ms < 0) {
        std::fprintf(stderr, "mapwatch: %s mapped no window within %.0f ms\n", argv[1], limitMs);
        return 1;
    }
    std::printf("%.1f %ld %ld\n", ms, rss, after);
    return 0;
}
