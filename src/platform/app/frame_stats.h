#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"

namespace platform::app {

// What the renderer drew in the frame being rendered. The renderer calls this once per frame from
// its render stage; a frame it does not report counts as 0 draw calls and 0 triangles.
void ReportRenderCounts(int drawCalls, std::int64_t triangles);

// Figures of the last 300 frames of a world, for the console's `stats` and the F3 overlay. It
// samples at the end of every frame through an end-of-frame stage, so it must not outlive `world`.
class FrameStats {
 public:
  static constexpr int kWindow = 300;

  explicit FrameStats(World& world);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  // One JSON record: frames sampled, median and 95th-percentile frame time (ms, from the end of one
  // frame to the end of the next), mean CPU time per frame of update, physics and render (ms), mean
  // physics steps, draw calls, triangles and heap allocations per frame.
  nlohmann::ordered_json Report() const;
  int Frames() const { return count_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Sample {
    double frameMs = 0;
    double updateMs = 0;
    double physicsMs = 0;
    double renderMs = 0;
    int physicsSteps = 0;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::uint64_t allocations = 0;
  };

  void OnEndOfFrame();

  World& world_;
  World::StageToken stage_;
  std::array<Sample, kWindow> samples_{};
  int next_ = 0;
  int count_ = 0;
  Clock::time_point lastEnd_;
  std::uint64_t lastAllocations_ = 0;
};

}  // namespace platform::app
