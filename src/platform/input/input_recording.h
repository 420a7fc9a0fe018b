#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <glm/vec2.hpp>

namespace platform::input {

// What a recorded run was started with, so a replay starts the same game: the same seed, screen,
// start scene or level, jet and ads.
struct RecordingHeader {
  std::uint64_t seed = 1;
  glm::ivec2 screen{1280, 720};              // the UI's size in pixels at the first frame
  std::string scene;                         // --scene, or empty
  std::optional<std::pair<int, int>> level;  // --level CHAPTER:LEVEL, from 1
  std::optional<int> jet;                    // --jet, from 1
  bool adsOff = false;
  float frameSeconds = 1.0f / 60;  // the run's fixed frame time, for a script given to the replay
  // The wall clock at the start, seconds since the Unix epoch. Both runs read the clock as this plus
  // the frame time run so far, so fuel refills and reward countdowns come out the same.
  double wallClock = 0;
};

// One recorded frame: the time step the frame ran with, the input events delivered before it, and the
// UI's size when it changed.
struct RecordedFrame {
  float seconds = 0;
  std::optional<glm::ivec2> screen;
  std::vector<SDL_Event> events;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;
};

// Whether an event is one the input service takes (keys, mouse, fingers, gamepads, window focus and
// size, quit): only those are recorded.
bool IsRecordedEvent(const SDL_Event& e);

// Writes a run's input to a file as it runs: a header line, then one line per frame (JSON). Events are
// added as the window's pump (or the headless pump) hands them over; EndFrame writes the frame just
// before it runs. Frame lines are written without allocating. Main thread only.
class InputRecorder {
 public:
  // Opens `file` and writes the header; false (with `error` set) when the file cannot be written.
  bool Open(const std::filesystem::path& file, const RecordingHeader& header, std::string* error);
  ~InputRecorder();
  bool IsOpen() const { return file_ != nullptr; }

  void AddEvent(const SDL_Event& e);
  // The frame about to run, with the time step it runs with and the UI's size.
  void EndFrame(float seconds, glm::ivec2 screen);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  std::vector<SDL_Event> events_;
  glm::ivec2 screen_{0};
  std::string path_;
  bool failed_ = false;
};

// Reads a recording; on a damaged or foreign file, nullopt and `error` says where and what.
std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string* error);

}  // namespace platform::input
