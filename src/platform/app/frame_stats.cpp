/*
 * Keeps a ring of per-frame samples and turns it into a JSON report of median and 95th-percentile
 * frame times and per-frame means. An end-of-frame stage fills one slot per frame from the world's
 * timings, the allocation counter and the render counts. Those counts arrive separately through
 * ReportRenderCounts and wait in gRender, stamped with their frame number.
 */
#include "platform/app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/alloc_counter.h"
#include "platform/core/time.h"

namespace platform::app {
namespace {

struct RenderCounts {
  std::uint64_t frame = 0;
  int drawCalls = 0;
  std::int64_t triangles = 0;
};
RenderCounts gRender;

double Round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

// Nearest-rank percentile of a sorted list.
double Percentile(const std::vector<double>& sorted, double p) {
  // Empty input must leave here: the clamp below would get an upper bound of 0, under its lower
  // bound of 1.
  if (sorted.empty()) return 0;
  // With 10 samples, p = 95 gives ceil(9.5) = 10, the last element, and p = 50 gives the fifth.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void ReportRenderCounts(int drawCalls, std::int64_t triangles) {
  gRender = {Time::FrameCount(), drawCalls, triangles};
}

FrameStats::FrameStats(World& world)
    : world_(world), lastEnd_(Clock::now()), lastAllocations_(AllocationCount()) {
  stage_ = world_.AddStage(FrameStage::EndOfFrame, [this] { OnEndOfFrame(); });
}

FrameStats::~FrameStats() {
  // The stage's callback captures this, so it must not outlive the object.
  world_.RemoveStage(stage_);
}

void FrameStats::OnEndOfFrame() {
  const auto now = Clock::now();
  const std::uint64_t allocations = AllocationCount();
  const FrameTimings& t = world_.LastFrameTimings();
  Sample& s = samples_[static_cast<std::size_t>(next_)];
  // Measured from one end of frame to the next; the first sample runs from construction.
  s.frameMs = std::chrono::duration<double, std::milli>(now - lastEnd_).count();
  s.updateMs = t.updateMs;
  s.physicsMs = t.physicsMs;
  s.renderMs = t.renderMs;
  s.physicsSteps = t.physicsSteps;
  // A frame without a report leaves older counts in gRender; the differing stamp makes them read
  // as 0.
  const bool rendered = gRender.frame == Time::FrameCount();
  s.drawCalls = rendered ? gRender.drawCalls : 0;
  s.triangles = rendered ? gRender.triangles : 0;
  s.allocations = allocations - lastAllocations_;
  lastEnd_ = now;
  lastAllocations_ = allocations;
  next_ = (next_ + 1) % kWindow;
  count_ = std::min(count_ + 1, kWindow);
}

nlohmann::ordered_json FrameStats::Report() const {
  std::vector<double> frameMs;
  Sample sum;
  // Slots 0 to count_ - 1 are filled whether or not the ring has wrapped, and sums and sorting do
  // not depend on their age.
  for (int i = 0; i < count_; ++i) {
    const Sample& s = samples_[static_cast<std::size_t>(i)];
    frameMs.push_back(s.frameMs);
    sum.updateMs += s.updateMs;
    sum.physicsMs += s.physicsMs;
    sum.renderMs += s.renderMs;
    sum.physicsSteps += s.physicsSteps;
    sum.drawCalls += s.drawCalls;
    sum.triangles += s.triangles;
    sum.allocations += s.allocations;
  }
  std::sort(frameMs.begin(), frameMs.end());
  // Dividing by 1 when there are no samples reports 0 instead of 0/0.
  const double n = count_ > 0 ? count_ : 1;
  nlohmann::ordered_json j;
  j["frames"] = count_;
  j["frameMsMedian"] = Round3(Percentile(frameMs, 50));
  j["frameMsP95"] = Round3(Percentile(frameMs, 95));
  j["updateMs"] = Round3(sum.updateMs / n);
  j["physicsMs"] = Round3(sum.physicsMs / n);
  j["renderMs"] = Round3(sum.renderMs / n);
  j["physicsStepsPerFrame"] = Round3(sum.physicsSteps / n);
  j["drawCallsPerFrame"] = Round3(static_cast<double>(sum.drawCalls) / n);
  j["trianglesPerFrame"] = Round3(static_cast<double>(sum.triangles) / n);
  j["allocationsPerFrame"] = Round3(static_cast<double>(sum.allocations) / n);
  j["allocationsCounted"] = AllocationCounting();
  return j;
}

}  // namespace platform::app
