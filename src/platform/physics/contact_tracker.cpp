#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/physics/world_records.h"

namespace platform::physics::detail {

// Room for a level's worth of overlaps from the start, so the first ring or zone flown through does
// not grow a buffer mid-flight.
ContactTracker::ContactTracker() {
  constexpr std::size_t kStartPairs = 256;
  previous_.reserve(kStartPairs);
  current_.reserve(kStartPairs);
  events_.reserve(kStartPairs);
}

void ContactTracker::Add(ColliderProxy* a, ColliderProxy* b) {
  if (a->serial > b->serial) std::swap(a, b);
  current_.push_back({a->serial, b->serial, a, b});
}

void ContactTracker::EndStep() {
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  // Both lists are sorted. Exits first, so leaving one zone and entering the next in one step ends
  // inside the next.
  auto cur = current_.begin();
  for (const Pair& p : previous_) {
    while (cur != current_.end() && *cur < p)
      ++cur;
    if (cur == current_.end() || !(*cur == p)) Queue(false, p);
  }
  auto prev = previous_.begin();
  for (const Pair& p : current_) {
    while (prev != previous_.end() && *prev < p)
      ++prev;
    if (prev == previous_.end() || !(*prev == p)) Queue(true, p);
  }
  std::swap(previous_, current_);
}

void ContactTracker::Forget(const ColliderProxy* p) {
  std::erase_if(previous_, [p](const Pair& pair) { return pair.a == p || pair.b == p; });
  std::erase_if(current_, [p](const Pair& pair) { return pair.a == p || pair.b == p; });
}

void ContactTracker::Queue(bool enter, const Pair& p) {
  events_.push_back({enter, p.a->colliderId, p.b->colliderId, p.serialA, p.serialB});
}

}  // namespace platform::physics::detail
