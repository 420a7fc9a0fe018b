#pragma once

#include <string>
#include <vector>

#include "platform/io/file_io.h"

namespace platform::files {

// Tells the player that one kind of file ("progress", "preferences") cannot be saved: once per kind
// of failure while the failures last, not on every write, and once when a write works again. Main
// thread only.
class SaveReporter {
 public:
  explicit SaveReporter(std::string what) : what_(std::move(what)) {}

  // After a write that failed: logs "cannot save WHAT: PATH: REASON" unless this kind was told already.
  void Failed(const WriteFailure& failure);
  // After a write that worked: logs "saving WHAT works again: PATH" when writes had been failing.
  void Succeeded(const std::filesystem::path& path);
  // Forgets earlier failures (a new run, a new data directory).
  void Reset() { told_.clear(); }

  bool Failing() const { return !told_.empty(); }

 private:
  std::string what_;
  std::vector<int> told_;  // errno values reported since the last write that worked
};

}  // namespace platform::files
