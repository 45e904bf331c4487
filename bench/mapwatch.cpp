// Starts a program and reports when its first top-level window was mapped,
// when that window was first painted (the first X Damage after the map), when
// its painting settled (the last Damage before SettleQuietMs without one, e.g.
// the holiday marks), and the program's memory at the map and 0.3 s after it
// (after its first activation has done its work):
//   MAP_MS PAINT_MS SETTLED_MS RSS_AT_MAP RSS_AFTER PSS_AFTER      (KiB)
// A program that does not map within ORV_MAPWATCH_TIMEOUT_MS (10 s) is ended
// and mapwatch fails. Needs an X server with no window manager (Xvfb), so that
// maps reach the root, and its Damage extension.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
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

constexpr double AfterMapMs = 300;
constexpr double SettleQuietMs = 300;
constexpr double SettleLimitMs = 3000;

// A field of /proc/PID/status or smaps_rollup, in KiB.
long procKb(pid_t pid, const char *file, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    }
    return -1;
}

class Watch
{
public:
    explicit Watch(xcb_connection_t *x)
        : m_x(x)
    {
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
        if (damage && damage->present) {
            m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
            xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
                x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr);
            std::free(version);
        }
    }

    [[nodiscard]] bool hasDamage() const { return m_damageEvent >= 0; }

    // Reads what the server sent; `now` is the time in ms since the start.
    void read(double now)
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_x)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation: the first paint may follow the map at once.
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const xcb_damage_damage_t damage = xcb_generate_id(m_x);
                xcb_damage_create(m_x, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m_x);
            } else if (type == XCB_MAP_NOTIFY && mapMs < 0) {
                mapMs = now;
                m_mapped = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            } else if (type == m_damageEvent) {
                const auto *damaged = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                // Reported again only once subtracted.
                xcb_damage_subtract(m_x, damaged->damage, XCB_NONE, XCB_NONE);
                xcb_flush(m_x);
                if (mapMs >= 0 && damaged->drawable == m_mapped) {
                    if (paintMs < 0)
                        paintMs = now;
                    settledMs = now;
                }
            }
            std::free(event);
        }
    }

    double mapMs = -1;
    double paintMs = -1;
    double settledMs = -1;

private:
    xcb_connection_t *m_x;
    int m_damageEvent = -1;
    xcb_window_t m_mapped = XCB_NONE;
};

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
    Watch watch(x);
    if (!watch.hasDamage()) {
        std::fprintf(stderr, "mapwatch: the X server has no Damage extension\n");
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
    long rss = -1;
    long after = -1;
    long pss = -1;
    bool failed = false;
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    // Until the painting has been quiet for a while (or the limit), and the
    // memory 0.3 s after the map has been read.
    for (;;) {
        const double now = elapsedMs();
        watch.read(now);
        if (watch.mapMs >= 0 && rss < 0)
            rss = procKb(pid, "status", "VmRSS:");
        if (watch.mapMs >= 0 && after < 0 && now >= watch.mapMs + AfterMapMs) {
            after = procKb(pid, "status", "VmRSS:");
            pss = procKb(pid, "smaps_rollup", "Pss:");
        }
        const double lastPaint = std::max(watch.settledMs, watch.mapMs);
        const bool quiet = watch.paintMs >= 0 && now >= lastPaint + SettleQuietMs;
        if (watch.mapMs >= 0 && after >= 0 && (quiet || now >= watch.mapMs + SettleLimitMs))
            break;
        if ((watch.mapMs < 0 && now >= limitMs) || xcb_connection_has_error(x)
            || waitpid(pid, nullptr, WNOHANG) == pid) {
            failed = true;
            break;
        }
        // Wakes for the next event, or for the next deadline.
        double wait = watch.mapMs < 0 ? limitMs - now : 10;
        poll(&watched, 1, int(std::max(1.0, wait)));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    if (failed || watch.mapMs < 0) {
        std::fprintf(stderr, "mapwatch: %s mapped no window within %.0f ms\n", argv[1], limitMs);
        return 1;
    }
    std::printf("%.1f %.1f %.1f %ld %ld %ld\n", watch.mapMs, watch.paintMs, watch.settledMs, rss, after, pss);
    return 0;
}
