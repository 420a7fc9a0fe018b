/*
 * Reads and replaces whole files through POSIX calls and reports failed calls as text. A write
 * fills a temporary file, syncs it when durable, closes it and renames it over the target; a
 * failure before the rename takes effect leaves the target as it was. A read measures the opened
 * file first, then fills a string of that size. A copy is the read followed by the write. The
 * simulated failure code is shared by all writes and stays in force until set back to 0.
 */
#include "platform/app/file_io.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

// Reads errno, so call it straight after the failing call; ReadWhole builds its text before
// close() could change the value.
std::string Errno(std::string_view what, const std::filesystem::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

int simulatedFailure = 0;

void SyncDirectory(const std::filesystem::path& dir) {
  // A bare file name such as "a.dat" has an empty parent path, and opening "" would fail, so the
  // current directory stands in.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SimulateWriteFailure(int code) {
  simulatedFailure = code;
}
int SimulatedWriteFailure() {
  return simulatedFailure;
}

std::string WriteAtomically(const std::filesystem::path& path, std::string_view data, bool durable,
                            WriteFailure* failure) {
  // The temporary sits in the target's own folder because rename() replaces a file atomically only
  // within one file system.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  // Each failure keeps its errno before the clean-up calls can overwrite it.
  auto fail = [&](std::string_view what, const std::filesystem::path& where, int fd) {
    const int code = errno;
    std::string err = std::string(what) + " " + where.string() + ": " + std::strerror(code);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    if (failure) *failure = {path, code, std::strerror(code)};
    return err;
  };
  if (failure) *failure = {};
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int code = errno;
    if (failure) *failure = {path, code, std::strerror(code)};
    return "cannot create " + tmp.string() + ": " + std::strerror(code);
  }
  // Checked after the open so that a simulated failure takes the same clean-up path as a real one;
  // fail() picks the code up from errno.
  if (simulatedFailure != 0) {
    errno = simulatedFailure;
    return fail("cannot write", tmp, fd);
  }
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // write() may accept fewer bytes than asked: of 100, 60 may go out, then p moves on by 60 and
    // 40 are left.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", tmp, fd);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (durable && ::fsync(fd) != 0) return fail("cannot sync", tmp, fd);
  // Passes -1 because the descriptor must not be closed a second time after close() reports an
  // error.
  if (::close(fd) != 0) return fail("cannot close", tmp, -1);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace", path, -1);
  if (durable) SyncDirectory(path.parent_path());
  return {};
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::size_t maxBytes,
                                     std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Plain POSIX reads: the save is reloaded after every wallet change, and streams cost twice as much.
  // Non-blocking, so a FIFO or a device standing at the name is refused below instead of waiting for a
  // writer that never comes; a regular file reads the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(Errno("cannot open", path));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    std::string err = Errno("cannot size", path);
    ::close(fd);
    return fail(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path.string() + " is not a regular file");
  }
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  // Checked before the string is allocated, so maxBytes also bounds the memory used.
  if (size > maxBytes) {
    ::close(fd);
    return fail(path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed");
  }
  std::string data(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file shrank after fstat; the size comparison below then reports a short read.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != data.size()) return fail("short read of " + path.string());
  return data;
}

std::string CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to, bool durable) {
  std::string err;
  auto bytes = ReadWhole(from, std::size_t{64} << 20, &err);
  if (!bytes) return err;
  return WriteAtomically(to, *bytes, durable);
}

}  // namespace platform::files
