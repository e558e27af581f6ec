#pragma once

#include <cstdint>

// Clocks of the benchmarks, in nanoseconds.
namespace BenchClock {

// CLOCK_MONOTONIC: the same clock in every process of the machine, so a launcher and the program
// it started can compare their readings.
int64_t monotonicNs();
// CPU time (user and system) of the calling thread, and of the whole process.
int64_t threadCpuNs();
int64_t processCpuNs();

} // namespace BenchClock
