/*
 * Holds the allocation count and its flag, constant-initialized so that allocations during other
 * globals' construction can already be counted.
 */
#include "platform/app/alloc_counter.h"

namespace platform::app {

namespace detail {
constinit std::atomic<std::uint64_t> gAllocations{0};
constinit std::atomic<bool> gCounting{false};
}  // namespace detail

std::uint64_t AllocationCount() {
  return detail::gAllocations.load(std::memory_order_relaxed);
}
bool AllocationCounting() {
  return detail::gCounting.load(std::memory_order_relaxed);
}

}  // namespace platform::app
