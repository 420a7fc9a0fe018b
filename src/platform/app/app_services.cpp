/*
 * Keeps the process-wide settings that the game and its runner share, in one State object reached
 * through S(). Most setters only record a wish for others to read; setting the data directory also
 * creates the folder on disk. The state has no lock.
 */
#include "platform/app/app_services.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>

#include "platform/core/log.h"

namespace platform::app {
namespace {

struct State {
  std::filesystem::path dataDir;
  bool keepAwake = false;
  int targetFps = -1;
  Reachability reach = Reachability::ViaLocalAreaNetwork;
  bool quit = false;
};
State& S() {
  static State s;
  return s;
}

std::filesystem::path DefaultDataDirectory() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "skylark";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "skylark";
  return std::filesystem::current_path() / "skylark-data";
}

}  // namespace

const std::filesystem::path& DataDirectory() {
  // Callers get a reference to the stored path, so it shows any later SetDataDirectory.
  if (S().dataDir.empty()) SetDataDirectory(DefaultDataDirectory());
  return S().dataDir;
}

void SetDataDirectory(std::filesystem::path dir) {
  std::error_code ec;
  // The save and the analytics are the player's alone: a new folder is for this user only, and the
  // files in it need no mode of their own.
  if (!std::filesystem::exists(dir, ec)) {
    std::filesystem::path last = dir.lexically_normal();
    if (!last.has_filename()) last = last.parent_path();  // "a/b/" names b
    if (last.has_parent_path()) std::filesystem::create_directories(last.parent_path(), ec);
    // A failure on the parents is dropped here because mkdir then fails as well, and its errno is
    // the one logged.
    ec.clear();
    // EEXIST means the folder appeared after the check above and counts as success.
    if (::mkdir(last.c_str(), 0700) != 0 && errno != EEXIST) ec.assign(errno, std::generic_category());
  }
  if (ec) log::Error("cannot create data directory " + dir.string() + ": " + ec.message());
  // Stored even after a failure, so DataDirectory does not retry the creation on each call.
  S().dataDir = std::move(dir);
}

void SetKeepScreenAwake(bool awake) {
  S().keepAwake = awake;
}
bool KeepScreenAwake() {
  return S().keepAwake;
}
void SetTargetFrameRate(int fps) {
  S().targetFps = fps;
}
int TargetFrameRate() {
  return S().targetFps;
}
Reachability InternetReachability() {
  return S().reach;
}
void SetInternetReachability(Reachability r) {
  S().reach = r;
}
void Quit() {
  S().quit = true;
}
bool QuitRequested() {
  return S().quit;
}
void ResetQuit() {
  S().quit = false;
}

}  // namespace platform::app
