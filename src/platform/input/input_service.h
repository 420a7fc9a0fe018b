#pragma once

#include <filesystem>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/app/console_input.h"
#include "platform/core/world.h"
#include "platform/input/device_state.h"
#include "platform/input/frame_input.h"
#include "platform/input/input_settings.h"
#include "platform/input/pointer_tracker.h"
#include "platform/input/sdl_devices.h"

union SDL_Event;

namespace platform::input {

// The input service: merges the keyboard, gamepads, mouse, touch, the gyroscope, the HUD's
// on-screen controls (VirtualAxes) and the console into what Input reports, once a frame in the
// world's Input stage. It lives from construction to destruction, and must not outlive `world`.
// One service at a time. Main thread only.
//
// The window owns SDL's event pump and passes each event to HandleEvent; it should add its own
// Input stage before this service is created, so a frame's events are merged in that same frame.
// The console's `input` commands come here (the service registers itself as the console's input
// sink) and act as a player would: `input key 304 down` presses left Shift, an axis value is a stick
// held there, a gyro rate a device turning; the player's input.json applies to them too.
class InputService final : public app::InputSink {
 public:
  enum class Devices {
    None,  // console, on-screen controls and events passed in by hand only: no SDL call at all
    Sdl,   // also SDL's gamepads (with hot-plug), gyroscope sensor and cursor lock
  };
  struct Options {
    Devices devices = Devices::Sdl;
    std::filesystem::path settingsDirectory;  // where input.json lives; empty: app::DataDirectory()
  };

  InputService(World& world, Options options);
  explicit InputService(World& world) : InputService(world, Options{}) {}
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  // One event of the window's pump; anything not about input is ignored.
  void HandleEvent(const SDL_Event& event);
  // The window's size in pixels, which touch positions (reported 0..1) are scaled to.
  void SetWindowSize(int width, int height) { sdl_.SetWindowSize(width, height); }

  // Starts SDL's gamepads and sensors in a run created with Devices::None (the console's first `pad`
  // in a headless run); true when they run. A run with Devices::Sdl has them already.
  bool StartDevices() { return sdl_.Start(); }

  // The bindings and tuning in force (from input.json, or the defaults).
  const InputSettings& Settings() const { return settings_; }
  // Gamepads open now; always 0 with Devices::None.
  int ConnectedGamepads() const { return sdl_.ConnectedGamepads(); }
  // Pointer events lost because one frame held more presses than the queue takes.
  std::uint64_t DroppedPointerEvents() const { return pointer_.DroppedEvents(); }

  // The console's input, as a player would give it. An unknown axis name or an out-of-range key
  // code is an error line and changes nothing.
  void SetAxis(std::string_view name, float value) override;
  void SetKey(int code, bool down) override;
  void SetGyroRate(const glm::vec3& radiansPerSecond) override;

 private:
  void OnInputStage();
  void TakeOverConsoleValues();

  World& world_;
  World::StageToken stage_ = 0;
  InputSettings settings_;
  DeviceState devices_;
  PointerTracker pointer_;
  SdlDevices sdl_;
  FrameInput frame_;
};

}  // namespace platform::input
