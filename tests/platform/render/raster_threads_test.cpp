#include "platform/render/raster_threads.h"

#include <vector>

#include <gtest/gtest.h>

using platform::render::CoresForRasterThreads;

TEST(RasterThreadsTest, EachThreadTakesTheAllowedCpuOfItsNumberOrNoneIsPinned) {
  struct Case {
    std::vector<int> threads, allowed, expected;
  };
  const Case cases[] = {
      {{0, 1}, {0, 1}, {0, 1}}, {{1, 0}, {4, 6, 7}, {6, 4}},  // numbers, not the order found, pick the CPU
      {{0, 1, 2}, {3, 5}, {}},   // more threads than CPUs: the kernel shares them out
      {{0, 0}, {2, 3}, {2, 2}},  // two drivers' thread 0 share one core
      {{-1}, {0, 1}, {}},        // a number that is no CPU's
      {{}, {0, 1}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoresForRasterThreads(c.threads, c.allowed), c.expected)
        << c.threads.size() << " threads on " << c.allowed.size() << " CPUs";
}
