#pragma once

#include <atomic>
#include <cstdint>

// A count of heap allocations, for `stats` and the benchmarks. The counting operator new lives in
// its own library (skylark_alloc_counter) that only the app and the benchmarks link, so a program
// without it reads 0 and AllocationCounting() says so.
namespace platform::app {

// Calls of operator new (every form) since the program started.
std::uint64_t AllocationCount();
// Whether the counting operator new is linked into this program.
bool AllocationCounting();

namespace detail {
// Relaxed: a statistic read between frames, not a synchronisation point.
extern constinit std::atomic<std::uint64_t> gAllocations;
extern constinit std::atomic<bool> gCounting;
}  // namespace detail

}  // namespace platform::app
