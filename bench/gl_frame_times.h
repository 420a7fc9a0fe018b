#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

// CPU time of all this process's threads so far (the GL driver's too), in milliseconds.
inline double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Frame figures of a benchmark that draws through GL, as the player sees them. Each iteration runs
// `frame` (update, draw, present) back to back without waiting for the driver, as the game's loop
// does: the software rasteriser finishes one frame's pixels while the next frame is built. Reports
// median_ms and p95_ms (time between frame ends) and fps (over the whole run, up to the last frame's
// last pixel). Then `latencyFrames` more frames, each waited for to its last pixel: latency_ms, their
// median, the time from a frame's start to its picture. And cpu_ms: CPU time of all threads per frame,
// over both runs, steadier than wall time on a busy machine (the frame is CPU-bound on few cores).
template <class Frame>
void ReportGlFrameTimes(benchmark::State& state, Frame&& frame, int latencyFrames = 60) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  std::vector<double> intervals;
  intervals.reserve(static_cast<std::size_t>(state.max_iterations));
  glFinish();
  const double cpuStart = ProcessCpuMs();
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  for (auto _ : state) {
    frame();
    const Clock::time_point now = Clock::now();
    intervals.push_back(ms(last, now));
    last = now;
  }
  glFinish();
  const double totalMs = ms(start, Clock::now());
  std::vector<double> latency;
  for (int i = 0; i < latencyFrames; ++i) {
    const Clock::time_point begin = Clock::now();
    frame();
    glFinish();
    latency.push_back(ms(begin, Clock::now()));
  }
  const double cpuMs = ProcessCpuMs() - cpuStart;
  auto at = [](std::vector<double>& v, double share) {
    std::sort(v.begin(), v.end());
    return v.empty()
               ? 0.0
               : v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
  };
  state.counters["median_ms"] = at(intervals, 0.5);
  state.counters["p95_ms"] = at(intervals, 0.95);
  state.counters["fps"] = totalMs > 0 ? 1000.0 * static_cast<double>(intervals.size()) / totalMs : 0.0;
  state.counters["latency_ms"] = at(latency, 0.5);
  state.counters["cpu_ms"] = cpuMs / static_cast<double>(intervals.size() + latency.size());
}

// Frames a benchmark measures: `frames`, or SKYLARK_BENCH_FRAMES when set (fewer for slow profilers).
inline int BenchFrames(int frames) {
  const char* v = std::getenv("SKYLARK_BENCH_FRAMES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : frames;
}
