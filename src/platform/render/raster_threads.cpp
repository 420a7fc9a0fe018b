/*
 * Finds the software rasteriser's threads through /proc and binds each to one CPU with the Linux
 * affinity calls. Pinning lists the threads, takes their numbers in the same order, matches these
 * against the CPUs the caller may use and applies the result by index, so the lists must stay
 * parallel. Off Linux the thread functions find and pin nothing.
 */
#include "platform/render/raster_threads.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

#include "platform/core/log.h"

namespace platform::render {

std::vector<int> CoresForRasterThreads(std::span<const int> threadNumbers, std::span<const int> allowedCpus) {
  std::vector<int> cores;
  cores.reserve(threadNumbers.size());
  for (int n : threadNumbers) {
    // All or nothing: with CPUs {2, 3, 6}, numbers {1, 0} give {3, 2}, but a 3 among them returns
    // an empty list and no thread is pinned.
    if (n < 0 || static_cast<std::size_t>(n) >= allowedCpus.size()) return {};
    cores.push_back(allowedCpus[static_cast<std::size_t>(n)]);
  }
  return cores;
}

#ifdef __linux__
namespace {

constexpr std::string_view kRasterThreadPrefix = "llvmpipe-";

std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  // Pid 0 asks about the calling thread; on failure the list is empty, which later means no
  // pinning.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

}  // namespace

std::vector<RasterThread> SoftwareRasterThreads() {
  std::vector<RasterThread> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    // A thread may exit while the directory is being read; its name then can't be read and it is
    // skipped.
    if (!std::getline(comm, name) || !name.starts_with(kRasterThreadPrefix)) continue;
    const std::string tid = entry.path().filename().string();
    RasterThread t;
    if (std::from_chars(name.data() + kRasterThreadPrefix.size(), name.data() + name.size(), t.number).ec !=
            std::errc{} ||
        std::from_chars(tid.data(), tid.data() + tid.size(), t.tid).ec != std::errc{})
      continue;
    found.push_back(t);
  }
  return found;
}

int PinSoftwareRasterThreads() {
  const std::vector<RasterThread> threads = SoftwareRasterThreads();
  std::vector<int> numbers;
  for (const RasterThread& t : threads)
    numbers.push_back(t.number);
  const std::vector<int> cores = CoresForRasterThreads(numbers, AllowedCpus());
  int pinned = 0;
  for (std::size_t i = 0; i < cores.size(); ++i) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cores[i], &one);
    if (sched_setaffinity(threads[i].tid, sizeof one, &one) == 0) ++pinned;
  }
  // Static, so later calls can pin again without repeating the message.
  static bool told = false;
  if (pinned > 0 && !told) {
    told = true;
    log::Info("render: " + std::to_string(pinned) + " software rasteriser threads, one per core");
  }
  return pinned;
}
#else
std::vector<RasterThread> SoftwareRasterThreads() {
  return {};
}
int PinSoftwareRasterThreads() {
  return 0;
}
#endif

}  // namespace platform::render
