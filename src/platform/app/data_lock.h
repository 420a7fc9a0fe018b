#pragma once

#include <filesystem>
#include <memory>
#include <string>

// One game per data folder: two games saving into one folder would each replace the other's save.
namespace platform::app {

// An exclusive advisory lock (flock) on "skylark.lock" in the data folder. The OS drops it when the
// process ends however it ends, so a killed game never keeps the next one out.
class DataFolderLock {
 public:
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on `dir` without waiting. On failure returns null and sets `error`: "another
  // Skylark is using DIR" when another game holds it, else why the lock file cannot be opened. A
  // symlink at the lock file's name is removed, never followed.
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& dir, std::string* error);

  static constexpr const char* kFileName = "skylark.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The start of a game: takes the lock on the data folder and clears what a killed run left there.
// Refused, it logs one error line (and, when `window` is set, shows it in a message box too) and
// returns null; the caller then exits without touching any file.
std::unique_ptr<DataFolderLock> LockDataFolder(bool window);

}  // namespace platform::app
