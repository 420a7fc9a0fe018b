#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform::ads {

// Hands callbacks from any thread to the main thread. Post may be called from any thread (an SDK
// worker, a network thread); Drain runs on the main thread, from a frame stage, and calls what was
// posted in posting order. A callback posted while Drain runs waits for the next Drain, so one
// callback cannot starve the frame. Callbacks must not block on another thread.
class MainThreadQueue {
 public:
  MainThreadQueue();
  void Post(std::function<void()> callback);
  // Runs the callbacks posted before this call; returns how many ran.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;  // swapped with posted_, capacity kept across frames
};

}  // namespace platform::ads
