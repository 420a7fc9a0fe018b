/*
 * Pins down what happens when an event's listeners change during a call, and that the random
 * helpers repeat for a seed and respect their bounds.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"

using namespace platform;

TEST(EventTest, ListenersMayUnsubscribeWhileTheEventRuns) {
  Event<int> e;
  std::vector<int> got;
  // Declared first so the first listener can capture it by reference; the real token arrives with
  // the later Subscribe.
  Event<int>::Token second = 0;
  e.Subscribe([&](int v) {
    got.push_back(v);
    e.Unsubscribe(second);
    e.Subscribe([&](int w) { got.push_back(w * 100); });
  });
  second = e.Subscribe([&](int v) { got.push_back(-v); });
  e.Invoke(1);
  EXPECT_EQ(got, (std::vector<int>{1})) << "removal is immediate, addition waits for the next call";
  // The listener added during the first call now yields 200, while another one added here waits.
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 200}));
  EXPECT_TRUE(e.HasListeners());
  e.Clear();
  EXPECT_FALSE(e.HasListeners());
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i)
    a.push_back(random::Range(0, 7));
  random::Seed(42);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(random::Range(0, 7), a[static_cast<std::size_t>(i)]);
  for (int v : a)
    EXPECT_TRUE(v >= 0 && v < 7);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(random::Range(3, 3), 3);
  EXPECT_EQ(random::Range(0, 1), 0);
  for (int i = 0; i < 1000; ++i) {
    float f = random::Range(-1.0f, 2.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 2.0f);
  }
}
