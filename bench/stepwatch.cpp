// Times one step of a running program from outside, for the benchmarks that
// set two programs side by side:
//   stepwatch map TIMEOUT_MS COMMAND...     ms until the next top-level window maps
//   stepwatch idle PID QUIET_MS [--skip NAME] COMMAND...
//                                  ms until PID's threads (but those named NAME)
//                                  were last busy before QUIET_MS without work
// Both start COMMAND (a keystroke by xdotool, or a program) at the start of the
// clock and leave it running; they print "MS PID-OF-COMMAND". `map` needs an X
// server with no window manager (Xvfb), so that maps reach the root.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t launch(char **command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The command outlives stepwatch: it must not hold the pipe that reads the figure.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    return pid;
}

// Nanoseconds the process's threads have run, but those named `skip`; -1 once it is gone.
long long runNs(pid_t pid, const std::string &skip)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        if (!skip.empty() && name == skip)
            continue;
        long long ns = 0;
        std::ifstream(task + "/schedstat") >> ns;
        total += ns;
    }
    closedir(dir);
    return total;
}

int waitForMap(double limitMs, char **command)
{
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "stepwatch: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_get_input_focus_reply_t *sync = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    std::free(sync);
    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(command);
    double ms = -1;
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    while (ms < 0 && msSince(start) < limitMs && !xcb_connection_has_error(x)) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && ms < 0)
                ms = msSince(start);
            std::free(event);
        }
        if (ms < 0)
            poll(&watched, 1, int(limitMs - msSince(start)) + 1);
    }
    xcb_disconnect(x);
    waitpid(pid, nullptr, WNOHANG);
    if (ms < 0) {
        std::fprintf(stderr, "stepwatch: nothing mapped within %.0f ms\n", limitMs);
        return 1;
    }
    std::printf("%.1f %d\n", ms, int(pid));
    return 0;
}

int waitForIdle(pid_t target, double quietMs, const std::string &skip, char **command)
{
    long long last = runNs(target, skip);
    if (last < 0) {
        std::fprintf(stderr, "stepwatch: no process %d\n", int(target));
        return 2;
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = launch(command);
    double lastRan = 0;
    double sampled = 0;
    while (msSince(start) - lastRan < quietMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const long long now = runNs(target, skip);
        if (now < 0) {
            std::fprintf(stderr, "stepwatch: process %d ended\n", int(target));
            return 1;
        }
        // Busy: its threads ran for 40 % of the time since the last look; a
        // cursor's blink or a clock's tick (well under a millisecond) does not count.
        const double at = msSince(start);
        if (double(now - last) / 1e6 >= 0.4 * (at - sampled))
            lastRan = at;
        last = now;
        sampled = at;
    }
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %d\n", lastRan, int(pid));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "map" && argc > 3)
        return waitForMap(std::atof(argv[2]), argv + 3);
    if (mode == "idle" && argc > 4) {
        // --skip NAME: a thread that goes on working after the step, such as one making keys.
        const bool skipping = std::string(argv[4]) == "--skip" && argc > 6;
        return waitForIdle(pid_t(std::atoi(argv[2])), std::atof(argv[3]), skipping ? argv[5] : "",
                           argv + (skipping ? 6 : 4));
    }
    std::fprintf(stderr,
                 "usage: stepwatch map TIMEOUT_MS COMMAND... | "
                 "stepwatch idle PID QUIET_MS [--skip THREAD-NAME] COMMAND...\n");
    return 2;
}
