#pragma once

#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/key_code.h"
#include "platform/input/pointer_event.h"

namespace platform::input {

struct FrameInput;
struct InputSettings;
enum class Action;
class InputService;
class PointerTracker;

// What the game and the UI read of the player's input. Values are those the input service merged at
// the start of the frame (the Input stage) and hold for the whole frame, physics steps included.
// With no service running, axes read 0, no key is held and no pointer is down. Main thread only.
class Input {
 public:
  // "Horizontal" (right +) or "Vertical" (up +), -1..1. An axis the settings do not know reads 0,
  // with an error line the first time it is asked for.
  static float GetAxis(std::string_view name);
  // Whether the key with this code is held (or was tapped since the last frame); the game's turbo
  // is key::kLeftShift (304), held by left Shift, the gamepad's A or right shoulder, or the HUD.
  static bool GetKey(int code);
  // True for the one frame after R or the gamepad's Back was pressed: zero the accumulated tilt.
  static bool RecenterRequested();
  // True for the one frame after one of the action's keys or pad buttons went down.
  static bool ActionPressed(Action action);
  // The bindings in force (for hints that name the keys), or nullptr with no service running.
  static const InputSettings* Settings() { return settings_; }

  // The device's rotation rate in radians per second about its x (pitch) and y (roll) axes, or the
  // desktop's stand-ins: the right stick, and mouse motion while the cursor is locked or the right
  // mouse button is held. Zero while the gyroscope is disabled.
  static glm::vec3 GyroRotationRate();
  static bool GyroEnabled();
  static void SetGyroEnabled(bool enabled);  // off at start-up, as on a phone
  // Locks the pointer to the window and hides it (relative mouse), from the next frame; while
  // locked, the mouse sends no pointer events. Escape unlocks it, so the HUD stays clickable.
  static void SetCursorLocked(bool locked);
  static bool CursorLocked();

  // The first finger's position while one is down, else the mouse's; pixels, origin top-left.
  static glm::vec2 PointerPosition();
  // The mouse's left button or any finger is down.
  static bool PointerPressed();
  // The fingers now on the screen, in the order they touched down.
  static std::span<const Touch> Touches();
  // This frame's presses, drags and releases in the order they happened; valid until the next frame.
  static std::span<const PointerEvent> PointerEvents();

  // Back to the start-up wishes: gyroscope off, cursor free.
  static void ResetWishes();

 private:
  friend class InputService;
  static inline const FrameInput* frame_ = nullptr;
  static inline const PointerTracker* pointer_ = nullptr;
  static inline const InputSettings* settings_ = nullptr;
  static inline bool gyroEnabled_ = false;
  static inline bool cursorLocked_ = false;
};

}  // namespace platform::input
