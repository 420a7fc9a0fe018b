// Bullet allocates through its own hook, not operator new: benchmarks that link this file count those
// allocations in the same counter as operator new, from program start.
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/app/alloc_counter.h"

namespace {

void* CountedBullet(std::size_t size) {
  platform::app::detail::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

const bool gBulletHooked = [] {
  btAlignedAllocSetCustom(CountedBullet, std::free);
  return true;
}();

}  // namespace
