#pragma once
#include <ctime>

// The CPU time this process has used so far, in ms: what a spinning message
// loop burns shows here, however busy the machine is.
inline double process_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
