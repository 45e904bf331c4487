#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <thread>

// The cores this process may run on (as taskset or a container leaves them), not all the machine's.
inline size_t usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return size_t(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
