/*
 * Steps the game frame by frame, either freely or as a script asks. With a script, Run() takes a
 * line from ReadLine(), executes it, and turns a wait into frames through FramesFor() and
 * RunFrames(). Both ways end in RunOneFrame(), whose count in frames_ is what the limit is held
 * against, so the limit covers the whole run and not a single wait.
 */
#include "platform/app/runner.h"

#include <cmath>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/main_loop.h"
#endif

namespace platform::app {

bool Runner::ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Reads the buffer directly because the istream's own read functions would swallow an exception
  // into badbit, and its message would be lost.
  std::streambuf* buf = in.rdbuf();
  if (!buf) return false;
  bool any = false;
  for (;;) {
    int c = 0;
    try {
      c = buf->sbumpc();
    } catch (const std::exception& e) {  // a read error of the file under the stream
      log::Error(std::string("reading the script failed: ") + e.what());
      in.setstate(std::ios::badbit);
      return false;
    }
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts; the next call then finds nothing and returns
      // false.
      return any;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < Console::kMaxLineLength)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

Runner::Runner(World& world, Console& console, float frameSeconds)
    : world_(world), console_(console), frameSeconds_(frameSeconds) {}

std::uint64_t Runner::FramesFor(double seconds, float frameSeconds) {
  // Written as negated comparisons so that NaN gives 0 too. At 1/60 s a frame, 0.5 s gives 30
  // frames, and 0.001 s rounds to 0 and is raised to 1.
  if (!(seconds > 0) || !(frameSeconds > 0)) return 0;
  const double n = std::round(seconds / static_cast<double>(frameSeconds));
  return n < 1 ? 1 : static_cast<std::uint64_t>(n);
}

bool Runner::RunOneFrame() {
  if (runOneFrame_) {
    frameFunctionEnded_ = !runOneFrame_();
  } else {
    world_.RunFrame(frameSeconds_);
  }
  ++frames_;
  return !frameFunctionEnded_;
}

bool Runner::RunFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) {
    // Checked before the frame, so a wait that ends exactly on the limit still succeeds and only a
    // later one fails.
    if (LimitReached()) return false;
    if (!RunOneFrame()) return false;
    if (QuitRequested()) return false;
  }
  return true;
}

int Runner::Run(std::istream* script, std::string_view name) {
  if (!script) {
#ifdef __EMSCRIPTEN__
    // The page cannot loop: the browser calls each frame.
    web::RunMainLoop([this] { return !QuitRequested() && !LimitReached() && RunOneFrame(); });
#endif
    while (!QuitRequested() && !LimitReached())
      if (!RunOneFrame()) break;
  } else {
    std::string line;
    bool tooLong = false;
    int lineNumber = 0;
    bool ended = false;
    while (!ended && ReadLine(*script, line, tooLong)) {
      ++lineNumber;
      const std::string where = std::string(name) + ":" + std::to_string(lineNumber);
      if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
      // An overlong line is dropped whole, since its cut-off start could be a different command.
      if (tooLong) {
        log::Error(where + ": line longer than " + std::to_string(Console::kMaxLineLength) + " characters");
        continue;
      }
      const ConsoleResult r = console_.Execute(line, where);
      if (r.next == ConsoleResult::Next::Quit || QuitRequested()) {
        ended = true;
      } else if (r.next == ConsoleResult::Next::Wait) {
        if (!RunFrames(FramesFor(r.waitSeconds, frameSeconds_))) {
          ended = true;
          // A quit or an ended frame function is a normal finish; what remains is the limit, an
          // error because the script was cut short.
          if (!QuitRequested() && !frameFunctionEnded_)
            log::Error(where + ": the frame limit (" + std::to_string(frameLimit_) +
                       ") ended the run before the script did");
        }
      }
    }
  }
  if (LimitReached() && !script)
    log::Info("frame limit reached after " + std::to_string(frames_) + " frames");
  return log::ErrorCount() > 0 ? 1 : 0;
}

}  // namespace platform::app
