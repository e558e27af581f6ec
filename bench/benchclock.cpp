/*
 * Reads POSIX clocks through clock_gettime and folds seconds and nanoseconds into one 64-bit
 * count.
 */
#include "benchclock.h"

#include <ctime>

namespace {

int64_t readClock(clockid_t clock)
{
    timespec now = {};
    ::clock_gettime(clock, &now);
    // Example: 2 s and 500 ns give 2000000500.
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

namespace BenchClock {

int64_t monotonicNs()
{
    return readClock(CLOCK_MONOTONIC);
}

int64_t threadCpuNs()
{
    return readClock(CLOCK_THREAD_CPUTIME_ID);
}

int64_t processCpuNs()
{
    return readClock(CLOCK_PROCESS_CPUTIME_ID);
}

} // namespace BenchClock
