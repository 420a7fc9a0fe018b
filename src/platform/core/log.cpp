/*
 * Sends log lines to the installed sink, or to stdout when there is none. One mutex guards both
 * replacing the sink and writing through it, so lines from several threads do not interleave; the
 * error count is a separate atomic.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform::log {
namespace {

// Function-local statics are built on first use, so logging works during static initialization
// too.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
std::atomic<int> gErrors{0};

void Write(Level level, std::string_view text) {
  if (level == Level::Error) ++gErrors;
  // Held while the sink runs; the mutex is not recursive, so a sink that logged would lock it
  // twice.
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(level, text);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stdout, "[%s] %.*s\n", level == Level::Info ? "info" : "error", static_cast<int>(text.size()),
               text.data());
  std::fflush(stdout);
}

}  // namespace

void Info(std::string_view text) {
  Write(Level::Info, text);
}
void Error(std::string_view text) {
  Write(Level::Error, text);
}

void SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

int ErrorCount() {
  return gErrors.load();
}
void ResetErrorCount() {
  gErrors = 0;
}

Capture::Capture() {
  SetSink([this](Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}
Capture::~Capture() {
  SetSink({});
}

bool Capture::Contains(Level level, std::string_view text) const {
  for (const Line& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int Capture::Count(Level level) const {
  int n = 0;
  for (const Line& l : lines_)
    n += l.level == level ? 1 : 0;
  return n;
}

}  // namespace platform::log
