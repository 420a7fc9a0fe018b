#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "platform/app/console.h"
#include "platform/core/world.h"

namespace platform::app {

// The headless run: a fixed frame time, frames as fast as the CPU allows, and a console script fed
// one command at a time. Commands run between frames, standing for the input step of the next
// frame, until a `wait` (which then runs its frames), a `quit`, or the end of the script.
class Runner {
 public:
  Runner(World& world, Console& console, float frameSeconds);

  // Replaces how one frame runs (a window run pumps events, renders and presents); the function
  // returns false when the run should end (the window closed). Default: world.RunFrame(frameSeconds).
  void SetFrameFunction(std::function<bool()> runOneFrame) { runOneFrame_ = std::move(runOneFrame); }

  // Ends the run after this many frames (0: no limit), for runs that might never quit.
  void SetFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }

  // Runs `script` (`name` starts its error lines) to its end or a quit; with no script, runs frames
  // until the game quits (app::Quit) or the frame limit. Returns the exit code: 0, or 1 if any error
  // line was logged during the whole process (script or game).
  int Run(std::istream* script, std::string_view name);

  std::uint64_t FramesRun() const { return frames_; }

  // Reads one line without ever holding more than the console accepts: the rest of a longer line is
  // skipped and `tooLong` set. False at the end of the input, or on a read error (one error line).
  static bool ReadLine(std::istream& in, std::string& line, bool& tooLong);

  // Frames a `wait` of `seconds` runs: the nearest whole number, at least one for a positive wait.
  static std::uint64_t FramesFor(double seconds, float frameSeconds);

 private:
  // Runs `count` frames; false when the run ends first (a quit, or the frame limit cut it short).
  bool RunFrames(std::uint64_t count);
  bool LimitReached() const { return frameLimit_ != 0 && frames_ >= frameLimit_; }
  bool RunOneFrame();

  World& world_;
  Console& console_;
  float frameSeconds_;
  std::uint64_t frameLimit_ = 0;
  std::uint64_t frames_ = 0;
  std::function<bool()> runOneFrame_;
  bool frameFunctionEnded_ = false;
};

}  // namespace platform::app
