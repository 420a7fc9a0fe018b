// The counting replacements of the global operator new and delete. Linked only into programs that
// want the count (the app and the benchmarks), through the skylark_alloc_counter library.
#include <cstdlib>
#include <new>

#include "platform/app/alloc_counter.h"

namespace {

// Initializing this constant sets gCounting as a side effect; the comma expression then yields
// true. gCounting itself is constinit, so no later initialization can overwrite the store.
[[maybe_unused]] const bool kInstalled =
    (platform::app::detail::gCounting.store(true, std::memory_order_relaxed), true);

// Runs inside operator new, so it must not allocate. Relaxed order still loses no increment.
void Count() {
  platform::app::detail::gAllocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would look like a failure, while operator new must return a
  // non-null pointer for size 0.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) {
      Count();
      return p;
    }
    // A new-handler may free memory, throw or install another handler, so it is fetched again on
    // each round. Without one the loop ends in bad_alloc. Failed tries are not counted.
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a whole number of alignments.
  std::size_t rounded = size == 0 ? a : (size + a - 1) / a * a;
  // Rounding 20 bytes to alignment 16 gives 35 / 16 * 16 = 32. Near the top of size_t the sum
  // wraps: the largest size plus 15 becomes 14, which rounds to 0, and this test catches it.
  if (rounded < size) throw std::bad_alloc();
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded)) {
      Count();
      return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}

// The nothrow forms turn any exception, including one thrown by a new-handler, into nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}

// Every form of new here takes its memory from malloc or aligned_alloc, so free suits every form
// of delete, and size and alignment can be ignored. The count is not lowered: it is a total of
// allocations, not of live blocks.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
