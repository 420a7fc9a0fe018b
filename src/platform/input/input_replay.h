#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/input/input_recording.h"

namespace platform::input {

class InputInjector;
class InputService;

// Plays a recording back in a headless run, frame by frame: each frame's events go to the input
// service as the window's pump gave them, and the frame runs with the recorded time step, so the run
// comes out as the recorded one did. A recorded gamepad becomes the injector's virtual pad. Main
// thread; it must not outlive `service` or `injector`.
class InputReplay {
 public:
  InputReplay(Recording recording, InputService& service, InputInjector& injector);

  // Delivers the next frame's events and returns its time step; nullopt once every frame has run.
  std::optional<float> NextFrame();
  // The UI's size in pixels for the frame under way, as recorded.
  glm::ivec2 Screen() const { return screen_; }
  const RecordingHeader& Header() const { return recording_.header; }
  std::size_t FramesLeft() const { return recording_.frames.size() - next_; }

 private:
  bool MapPad(SDL_JoystickID& which);  // false: a second recorded pad, which is not replayed

  Recording recording_;
  InputService& service_;
  InputInjector& injector_;
  std::size_t next_ = 0;
  glm::ivec2 screen_;
  std::int32_t recordedPad_ = -1;
  bool toldOfSecondPad_ = false;
};

}  // namespace platform::input
