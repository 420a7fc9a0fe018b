/*
 * Collects callbacks under a mutex in one vector and runs them from another after a swap; the lock
 * is released before the first callback runs, so a callback may itself call Post without deadlock.
 */
#include "platform/ads/main_thread_queue.h"

namespace platform::ads {

MainThreadQueue::MainThreadQueue() {
  posted_.reserve(32);
  running_.reserve(32);
}

void MainThreadQueue::Post(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(callback));
}

std::size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return 0;
    posted_.swap(running_);
  }
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i)
    running_[i]();
  running_.clear();
  return n;
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace platform::ads
