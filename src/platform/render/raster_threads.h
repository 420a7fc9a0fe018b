#pragma once

#include <span>
#include <vector>

namespace platform::render {

// The CPU for each software rasteriser thread, by the thread's number: thread N takes the N-th CPU
// this process may run on. Empty when some thread's number has no CPU of its own (then the kernel
// is left to share the CPUs out).
std::vector<int> CoresForRasterThreads(std::span<const int> threadNumbers, std::span<const int> allowedCpus);

// A software GL driver's rasteriser thread in this process: its kernel thread id and its number.
struct RasterThread {
  int tid = 0;
  int number = 0;
};
// The threads named "llvmpipe-N"; none on a hardware driver or off Linux.
std::vector<RasterThread> SoftwareRasterThreads();

// Gives each of the software GL driver's rasteriser threads in this process ("llvmpipe-N") a core
// of its own. The kernel tends to wake both on the one idle core and leave them sharing it for
// several milliseconds while the core that flushed the frame sits idle; pinned, a frame's pixels
// get every core. Returns how many threads it pinned: 0 on a hardware driver or where the CPUs
// are too few. Linux only (a no-op elsewhere).
int PinSoftwareRasterThreads();

}  // namespace platform::render
