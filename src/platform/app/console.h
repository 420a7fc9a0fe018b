#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/app/frame_stats.h"
#include "platform/core/world.h"
#include "platform/data/reflection.h"

namespace platform::app {

// What the caller of Console::Execute does next.
struct ConsoleResult {
  enum class Next { Continue, Wait, Quit };
  Next next = Next::Continue;
  double waitSeconds = 0;  // for Wait: seconds of unscaled time to run frames for
  bool ok = true;          // false when the command logged an error line
};

// The command interpreter shared by headless scripts and the in-game console of a window run. It
// reads and changes the world between frames; running frames (for `wait`) is the caller's job.
//
// Commands: wait, click, call, get, set, input, drag, dump, screenshot, stats, quit (see Commands()).
// Values print to the output as "= VALUE" in compact JSON; errors go to log::Error, one line each.
class Console {
 public:
  explicit Console(World& world);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  static constexpr std::size_t kMaxLineLength = 65536;  // characters
  static constexpr double kMaxWaitSeconds = 3600;

  // Runs one command line on the main thread, between frames. `where` (for example "run.script:12")
  // starts each error line. Blank lines and lines starting with # do nothing. Never throws.
  ConsoleResult Execute(std::string_view line, std::string_view where = {});

  // Where "= VALUE" lines go; by default stdout, flushed, so they stay in order with the log lines.
  using Output = std::function<void(std::string_view line)>;
  void SetOutput(Output output);

  const FrameStats& Stats() const { return *stats_; }

  // Extra `dump NAME` targets ("save", "prefs") registered by the game and the services. A provider
  // runs on the main thread between frames when the command runs; it returns the document, or sets
  // `error` (and the console logs it). Registering a name again replaces the provider. "scene" is
  // built in and cannot be replaced.
  using DumpProvider = std::function<Json(std::string* error)>;
  static void RegisterDump(const std::string& name, DumpProvider provider);
  static void RegisterDump(const std::string& name, std::function<Json()> provider);
  static void UnregisterDump(std::string_view name);

  // Writes a PNG of the current frame to `file`; returns an empty string or what went wrong. The
  // renderer sets it when it starts and clears it (with an empty hook) before it goes away. Called on
  // the main thread between frames.
  using ScreenshotHook = std::function<std::string(const std::filesystem::path& file)>;
  static void SetScreenshotHook(ScreenshotHook hook);

  // A command a service provides ("ads", "analytics"): its usage lines are listed in Commands(), and
  // the handler gets the words after the command's name. It runs on the main thread between frames,
  // returns an empty string or the error text, and prints values with `print` ("= VALUE"). Registering
  // a name again replaces the handler; a listed command with no handler says nothing provides it.
  using Print = std::function<void(const Json& value)>;
  using ServiceCommand = std::function<std::string(std::span<const std::string> args, const Print& print)>;
  static void RegisterCommand(const std::string& name, ServiceCommand handler);
  static void UnregisterCommand(std::string_view name);

  struct CommandHelp {
    const char* usage;
    const char* effect;
  };
  static std::span<const CommandHelp> Commands();

 private:
  World& world_;
  Output output_;
  std::unique_ptr<FrameStats> stats_;
};

}  // namespace platform::app
