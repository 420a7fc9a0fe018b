#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Plain-text log lines at two levels. By default each line goes to stdout as "[info] TEXT" or
// "[error] TEXT"; tests install a capture to read them back.
namespace platform::log {

enum class Level { Info, Error };

void Info(std::string_view text);
void Error(std::string_view text);

// Called on the thread that logs; must not log itself.
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);  // an empty sink restores stdout

// Errors logged since start (or the last reset): a run with script errors exits non-zero.
int ErrorCount();
void ResetErrorCount();

// Collects every line while alive, replacing the sink; restores stdout when it ends.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  struct Line {
    Level level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(Level level, std::string_view text) const;
  int Count(Level level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace platform::log
