#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "platform/core/world.h"

struct _SDL_Joystick;

namespace platform::input {

class InputService;

// The console's real-input commands `tap`, `key`, `pad` and `touch`: they put SDL events into SDL's
// own event queue (and drive a virtual SDL gamepad), so the run takes them through the same path as a
// person's input: cursor lock, pointer tracking, the UI's hit test across canvases, focus and bindings.
//
// Events of a command arrive at the next frame; a tap or a press spreads its down and up over two
// frames, and a command given while one is still in progress follows it. A window run pumps the
// queue in its window loop; a headless run calls PumpHeadless before each frame, and its first
// command starts SDL's event subsystem (and its first `pad` the gamepad subsystems). One at a time,
// main thread only; it must not outlive `world` or `service`.
class InputInjector {
 public:
  InputInjector(World& world, InputService& service);
  ~InputInjector();
  InputInjector(const InputInjector&) = delete;
  InputInjector& operator=(const InputInjector&) = delete;

  // Hands the events SDL holds to the input service (headless runs, whose queue no window pumps).
  // `observe` (may be empty) sees each one first, for a recording.
  template <class Fn>
  void PumpHeadless(Fn&& observe) {
    if (!eventsStarted_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      observe(e);
      Deliver(e);
    }
  }
  void PumpHeadless() {
    PumpHeadless([](const SDL_Event&) {});
  }

  // Attaches the virtual gamepad (once) and returns its SDL device index, or -1 with an error line.
  int AttachPad();
  // The virtual pad's SDL instance id, or -1 before AttachPad.
  std::int32_t PadInstance() const { return padInstance_; }

  // The commands, as the console runs them: the words after the command's name. Empty on success,
  // else the error text (nothing is sent then).
  std::string Tap(std::span<const std::string> args);
  std::string Key(std::span<const std::string> args);
  std::string Pad(std::span<const std::string> args);
  std::string Touch(std::span<const std::string> args);
  std::string Swipe(std::span<const std::string> args);

 private:
  // One step of a command, done at the start of its frame: an event to queue, or a virtual pad control
  // to set (SDL turns that into events at its next pump).
  struct Action {
    enum class Kind { Event, PadButton, PadAxis } kind = Kind::Event;
    SDL_Event event{};
    int control = 0;
    std::int16_t value = 0;
  };
  using Frame = std::vector<Action>;

  bool StartEvents(std::string& error);
  int PadDeviceIndex() const;  // -1 when no virtual pad is attached
  void Deliver(const SDL_Event& e);
  // Schedules a command's frames: the first at the next frame (or after a tap or press in progress).
  void Schedule(std::span<const Frame> frames);
  void Apply(const Action& a);
  void OnEndOfFrame();
  static SDL_Event MouseButton(bool down, int x, int y);
  // The centre of the widget at `path` in screen pixels, or why a finger there would not reach it.
  std::string WidgetCentre(std::string_view command, const std::string& path, int& x, int& y);

  World& world_;
  InputService& service_;
  World::StageToken stage_ = 0;
  // pending_[0] is the frame after the next one; the next frame's actions are done at once.
  std::deque<Frame> pending_;
  std::size_t busyFrames_ = 0;  // frames from the next one on that a tap or press still holds
  bool eventsStarted_ = false;
  bool ownsEvents_ = false;  // this injector started SDL's event subsystem (headless)
  _SDL_Joystick* pad_ = nullptr;
  std::int32_t padInstance_ = -1;
  std::array<bool, 256> fingersDown_{};
};

}  // namespace platform::input
