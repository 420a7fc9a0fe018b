#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

#include "platform/app/alloc_counter.h"
#include "platform/core/world.h"

// The measured part of a frame benchmark: `frame` runs `warmUp` times first (every buffer, trail and
// label reaches its size), then once per iteration. Reports heap allocations per measured frame
// ("allocs_per_frame") and, given the world, its physics time per frame ("physics_us").
struct FrameRun {
  double frames = 0;              // measured frames
  std::uint64_t allocations = 0;  // heap allocations during them
};

template <class Frame>
FrameRun MeasureFrames(benchmark::State& state, int warmUp, Frame&& frame,
                       const platform::World* world = nullptr) {
  for (int i = 0; i < warmUp; ++i)
    frame();
  const auto before = platform::app::AllocationCount();
  double physicsMs = 0;
  for (auto _ : state) {
    frame();
    if (world) physicsMs += world->LastFrameTimings().physicsMs;
  }
  const auto allocations = platform::app::AllocationCount() - before;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  if (world) state.counters["physics_us"] = physicsMs * 1000.0 / frames;
  return {frames, allocations};
}
