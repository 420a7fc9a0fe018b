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
  // Skylark is using DIR" (and `held`) when another game holds it, else why the lock file cannot be
  // opened. A symlink at the lock file's name is removed, never followed; in a folder this user may
  // not write, a lock file already there is still locked.
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& dir, std::string* error,
                                              bool* held = nullptr);

  static constexpr const char* kFileName = "skylark.lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The start of a game: takes the lock on the data folder for the rest of the process and clears what
// a killed run left there. Held by another game, it logs one error line (and, when `window` is set,
// shows it in a message box too) and returns false; the caller then exits without touching any file.
// A lock that cannot be had for another reason (a read-only folder without a lock file, a folder at
// its name) is one error line, and the game plays on: its saves say for themselves whether they work.
bool LockDataFolder(bool window);

}  // namespace platform::app
