// Preloaded into a program (LD_PRELOAD) by bench/startcount.sh: the program
// ends as it asks the X server to map its first window, so that callgrind
// counts the instructions of its start-up and nothing after.
#include <xcb/xcb.h>

#include <unistd.h>

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t *, xcb_window_t)
{
    _exit(0);
}
