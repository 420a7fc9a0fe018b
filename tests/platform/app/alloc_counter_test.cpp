/*
 * Checks that scalar, array, over-aligned and nothrow allocations each raise the counter by one,
 * and that over-aligned memory keeps its alignment.
 */
#include "platform/app/alloc_counter.h"

#include <memory>
#include <new>

#include <gtest/gtest.h>

using namespace platform::app;

namespace {

struct alignas(64) Wide {
  char bytes[64];
};

TEST(AllocCounterTest, EveryFormOfNewCounts) {
  if (!AllocationCounting()) GTEST_SKIP() << "sanitizer builds keep the sanitizer's operator new";
  const std::uint64_t before = AllocationCount();
  // unique_ptr allocates nothing beyond its object, so these four lines make exactly four
  // allocations.
  auto a = std::make_unique<int>(1);
  auto b = std::make_unique<int[]>(8);
  auto c = std::make_unique<Wide>();
  int* d = new (std::nothrow) int(2);
  delete d;
  EXPECT_EQ(AllocationCount() - before, 4u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.get()) % 64, 0u);
}

}  // namespace
