#include "platform/app/data_lock.h"

#include <cerrno>
#include <cstring>

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/io/file_io.h"

namespace platform::app {
namespace {

int OpenLockFile(const std::filesystem::path& file) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != ELOOP) return fd;
    // A symlink at the name: drop the link itself (no game ever locks a symlink) and create the file.
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ::unlink(file.c_str()) != 0) {
      errno = ELOOP;
      return -1;
    }
  }
  errno = ELOOP;
  return -1;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& dir, std::string* error,
                                                     bool* held) {
  if (held) *held = false;
  const std::filesystem::path file = dir / kFileName;
  int fd = OpenLockFile(file);
  // flock needs no write access: a read-only folder's existing lock file still keeps two games apart.
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    const int e = errno;
    fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) errno = e;
  }
  if (fd < 0) {
    *error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "cannot lock " + dir.string() + ": " + file.string() + " is not a regular file";
    return nullptr;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    ::close(fd);
    if (held) *held = e == EWOULDBLOCK;
    *error = e == EWOULDBLOCK ? "another Skylark is using " + dir.string()
                              : "cannot lock " + file.string() + ": " + std::strerror(e);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

bool LockDataFolder(bool window) {
  static std::unique_ptr<DataFolderLock> lock;  // held until the process ends
  const std::filesystem::path& dir = DataDirectory();
  std::string error;
  bool held = false;
  lock = DataFolderLock::Take(dir, &error, &held);
  if (held) {
    log::Error(error);
    // Without a terminal in sight the player would see nothing at all; a box needs no SDL_Init.
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Skylark", error.c_str(), nullptr);
    return false;
  }
  if (!lock) {
    log::Error(error + "; nothing keeps a second game off " + dir.string());
    return true;
  }
  files::RemoveLeftoverTemporaries(dir);
  return true;
}

}  // namespace platform::app
