#include "platform/io/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTempMark = ".tmp-";
constexpr std::size_t kTempLetters = 6;
constexpr std::string_view kTempAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string Errno(std::string_view what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

int simulatedFailure = 0;
fs::path simulatedReadPath;
int simulatedReadCode = 0;

void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporary names only need to differ from what is in the folder; they take nothing from the game's
// seeded random numbers, which a scripted run must keep repeatable.
fs::path TemporaryName(const fs::path& path) {
  static std::minstd_rand rng(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::string name = path.filename().string() + kTempMark;
  for (std::size_t i = 0; i < kTempLetters; ++i)
    name += kTempAlphabet[rng() % kTempAlphabet.size()];
  return path.parent_path() / name;
}

bool IsTemporaryName(const std::string& name) {
  const auto at = name.rfind(kTempMark);
  if (at == std::string::npos || at == 0) return false;
  const std::string_view tail = std::string_view(name).substr(at + std::strlen(kTempMark));
  return tail.size() == kTempLetters && tail.find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

// A rename that never replaces: the first free name must stay free until the file is on it.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: the caller has just found the name free.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Puts the file at `from` under the name `to`, whatever file or empty folder held it; a folder with
// something in it is left alone and the file at `from` dropped. Returns "" or why it did not move.
std::string MoveOver(const fs::path& from, const fs::path& to) {
  if (::unlink(to.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) ::rmdir(to.c_str());
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  const int e = errno;
  ::unlink(from.c_str());
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(to, ec))) return to.string() + " is a folder that is not empty";
  return "cannot rename to " + to.string() + ": " + std::strerror(e);
}

}  // namespace

void SimulateWriteFailure(int code) {
  simulatedFailure = code;
}
int SimulatedWriteFailure() {
  return simulatedFailure;
}
void SimulateReadFailure(const fs::path& path, int code) {
  simulatedReadPath = path;
  simulatedReadCode = code;
}

int CreateNew(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int CreateTemporaryBeside(const fs::path& path, fs::path* tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tmp = TemporaryName(path);
    const int fd = CreateNew(*tmp);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
}

std::string WriteAtomically(const fs::path& path, std::string_view data, bool durable,
                            WriteFailure* failure) {
  return ReplaceKeepingPrevious(path, data, durable, {}, failure, nullptr);
}

std::string ReplaceKeepingPrevious(const fs::path& path, std::string_view data, bool durable,
                                   const fs::path& previousAs, WriteFailure* failure,
                                   std::string* keepError) {
  fs::path tmp;
  // Each failure keeps its errno before the clean-up calls can overwrite it.
  auto fail = [&](std::string_view what, const fs::path& where, int fd) {
    const int code = errno;
    std::string err = std::string(what) + " " + where.string() + ": " + std::strerror(code);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    if (failure) *failure = {path, code, std::strerror(code)};
    return err;
  };
  if (failure) *failure = {};
  if (keepError) keepError->clear();
  int fd = CreateTemporaryBeside(path, &tmp);
  if (fd < 0) {
    const int code = errno;
    if (failure) *failure = {path, code, std::strerror(code)};
    return "cannot create a temporary file in " + path.parent_path().string() + " to replace " +
           path.filename().string() + ": " + std::strerror(code);
  }
  if (simulatedFailure != 0) {
    errno = simulatedFailure;
    return fail("cannot write", tmp, fd);
  }
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", tmp, fd);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (durable && ::fsync(fd) != 0) return fail("cannot sync", tmp, fd);
  if (::close(fd) != 0) return fail("cannot close", tmp, -1);
  if (!previousAs.empty()) {
    // Swapping the names keeps `path` present throughout, and unlike a rename over it costs ext4 no
    // forced write-out of the new file; the previous file is then under the temporary name.
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
      std::string err = MoveOver(tmp, previousAs);
      if (keepError) *keepError = err;
      if (durable) SyncDirectory(path.parent_path());
      return {};
    }
    if (errno != ENOENT) {
      // A file system that cannot swap names: the backup is linked first, then the file replaced.
      std::string err = LinkOver(path, previousAs, durable);
      if (keepError) *keepError = err;
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace", path, -1);
  if (durable) SyncDirectory(path.parent_path());
  return {};
}

std::string AppendTo(const fs::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Errno("cannot open", path);
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string err = Errno("cannot write", path);
      ::close(fd);
      return err;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0) return Errno("cannot close", path);
  return {};
}

std::optional<std::string> ReadWhole(const fs::path& path, std::size_t maxBytes, std::string* error,
                                     int* code) {
  auto fail = [&](std::string why, int errorCode) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    if (code) *code = errorCode;
    return std::nullopt;
  };
  if (simulatedReadCode != 0 && path == simulatedReadPath) {
    errno = simulatedReadCode;
    return fail(Errno("cannot open", path), simulatedReadCode);
  }
  // Plain POSIX reads: the save is reloaded after every wallet change, and streams cost twice as much.
  // Non-blocking, so a FIFO or a device standing at the name is refused below instead of waiting for a
  // writer that never comes; a regular file reads the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(Errno("cannot open", path), errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    std::string err = Errno("cannot size", path);
    ::close(fd);
    return fail(err, e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path.string() + " is not a regular file", 0);
  }
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return fail(path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " allowed",
                0);
  }
  std::string data(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  int readError = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (readError != 0) {
    errno = readError;
    return fail(Errno("cannot read", path), readError);
  }
  if (got != data.size()) return fail("short read of " + path.string(), EIO);
  if (code) *code = 0;
  return data;
}

std::string CopyAtomically(const fs::path& from, const fs::path& to, bool durable) {
  std::string err;
  auto bytes = ReadWhole(from, std::size_t{64} << 20, &err);
  if (!bytes) return err;
  return WriteAtomically(to, *bytes, durable);
}

std::string LinkOver(const fs::path& from, const fs::path& to, bool durable, int* code) {
  auto fail = [&](std::string why, int e) {
    if (code) *code = e;
    return why;
  };
  if (code) *code = 0;
  fs::path tmp;
  int linked = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = TemporaryName(to);
    // link() creates its new name exclusively and never follows a symlink there.
    linked = ::link(from.c_str(), tmp.c_str());
    if (linked == 0 || errno != EEXIST) break;
  }
  if (linked != 0) {
    const int e = errno;
    // File systems without hard links (FAT, some network mounts) get a copy instead.
    if (e == EPERM || e == EOPNOTSUPP || e == EMLINK || e == ENOSYS || e == EXDEV) {
      std::string err = CopyAtomically(from, to, durable);
      return err.empty() ? err : fail(err, EIO);
    }
    errno = e;
    return fail(Errno("cannot link", from) + " as " + tmp.filename().string(), e);
  }
  int renamed = ::rename(tmp.c_str(), to.c_str());
  if (renamed != 0 && errno == EISDIR && ::rmdir(to.c_str()) == 0)  // an empty folder holds nothing
    renamed = ::rename(tmp.c_str(), to.c_str());
  const int e = renamed == 0 ? 0 : errno;
  // A rename onto a name that already is the same file leaves both names: drop the temporary one.
  ::unlink(tmp.c_str());
  if (renamed == 0) return {};
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(to, ec)))
    return fail(to.string() + " is a folder that is not empty", ENOTEMPTY);
  errno = e;
  return fail(Errno("cannot replace", to), e);
}

fs::path MoveAside(const fs::path& path, std::string_view suffix) {
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path;
    aside += std::string(suffix) + "-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (RenameNoReplace(path, aside)) return aside;
    if (errno != EEXIST) return {};
  }
  return {};
}

int RemoveLeftoverTemporaries(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryName(it->path().filename().string())) continue;
    std::error_code kind;
    const fs::file_status st = it->symlink_status(kind);
    if (kind || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace platform::files
