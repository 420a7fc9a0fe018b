#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace platform::physics::detail {

struct ColliderProxy;

// A trigger overlap that began or ended, named by collider ids and placements so that a collider
// removed before delivery can be recognised.
struct ContactEvent {
  bool enter = false;
  ObjectId a, b;
  std::uint64_t serialA = 0, serialB = 0;
};

// Turns the overlapping pairs found in each step into enter and exit events: one per pair and change,
// however many contact points or manifolds the pair had. Allocates nothing once its buffers are sized.
class ContactTracker {
 public:
  ContactTracker();
  void BeginStep() { current_.clear(); }
  void Add(ColliderProxy* a, ColliderProxy* b);
  // Compares with the previous step and queues exits, then enters.
  void EndStep();
  // Drops every pair of a collider that leaves physics or moves to another body (no exit event).
  void Forget(const ColliderProxy* p);

  std::vector<ContactEvent>& Pending() { return events_; }
  int PairCount() const { return static_cast<int>(previous_.size()); }

 private:
  struct Pair {
    std::uint64_t serialA, serialB;  // serialA < serialB
    ColliderProxy* a;
    ColliderProxy* b;
    bool operator<(const Pair& o) const {
      return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB; }
  };
  void Queue(bool enter, const Pair& p);

  std::vector<Pair> previous_, current_;
  std::vector<ContactEvent> events_;
};

}  // namespace platform::physics::detail
