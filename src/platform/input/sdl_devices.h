#pragma once

#include <array>
#include <cstdint>

#include "platform/input/device_state.h"
#include "platform/input/pointer_tracker.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace platform::input {

// The SDL side of input: translates window events (keyboard, mouse, touch) into device reports,
// opens and closes gamepads as they come and go, reads the gyroscope sensor and applies the cursor
// lock. Translating events needs no SDL initialisation; gamepads, the sensor and the cursor need
// the subsystems this class starts (or, for the cursor, the window's video).
class SdlDevices {
 public:
  SdlDevices(DeviceState& state, PointerTracker& pointer);
  ~SdlDevices();
  SdlDevices(const SdlDevices&) = delete;
  SdlDevices& operator=(const SdlDevices&) = delete;

  // Starts SDL's gamepad, sensor and event subsystems and opens the pads already connected.
  // False (with an error line) when SDL refuses; events are still translated.
  bool Start();
  void Stop();
  bool Started() const { return started_; }  // the subsystems are running

  void HandleEvent(const SDL_Event& event);
  // Applies the cursor-lock and gyroscope wishes; called once a frame before the state is read.
  void ApplyWishes(bool cursorLocked, bool gyroEnabled);
  void SetWindowSize(int width, int height);  // pixels; touch positions are scaled by it
  int ConnectedGamepads() const;              // pads open now, at most DeviceState::kMaxGamepads

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::int32_t instance = -1;
  };
  void OpenPad(int deviceIndex);
  void ClosePad(std::int32_t instance);
  int PadSlot(std::int32_t instance) const;  // -1 when not open
  bool Locked() const;                       // left clicks and moves are the tilt stand-in, not the pointer
  void OpenGyro();
  void CloseGyro();

  DeviceState& state_;
  PointerTracker& pointer_;
  std::array<Pad, DeviceState::kMaxGamepads> pads_{};
  _SDL_Sensor* gyro_ = nullptr;
  std::int32_t gyroInstance_ = -1;
  bool gyroWanted_ = false;
  bool cursorLocked_ = false;  // the lock as applied, or as asked while there is no video
  bool relativeMouseApplied_ = false;
  bool rightButtonHeld_ = false;
  bool started_ = false;
  int windowWidth_ = 1280;
  int windowHeight_ = 720;
};

}  // namespace platform::input
