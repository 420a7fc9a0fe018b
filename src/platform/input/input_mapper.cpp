/*
 * Reduces one frame of key, gamepad, touch, console and sensor state to the values the game reads.
 * MapInput does the merging and keeps nothing between calls. It works through axes, key codes,
 * one-shot presses and rotation rate in that order, and the helpers above it each answer one
 * question about a source. Axes keep the strongest source, key codes are combined with OR, and
 * rotation rates are added up.
 */
#include "platform/input/input_mapper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform::input {
namespace {

// Each code must lie in 0..kKeyCodeCount-1, because a bitset's operator[] does no range check. An
// empty list gives false.
bool AnyKey(const std::vector<int>& codes, const std::bitset<kKeyCodeCount>& keys) {
  for (int c : codes)
    if (keys[static_cast<std::size_t>(c)]) return true;
  return false;
}

// With `pressedOnly` false, a button reported as pressed but no longer held still counts, so a
// quick tap is not lost.
bool AnyButton(const std::vector<GamepadButton>& buttons, const DeviceState& d, bool pressedOnly) {
  for (const GamepadState& pad : d.gamepads) {
    if (!pad.connected) continue;
    for (GamepadButton b : buttons)
      if (pad.Pressed(b) || (!pressedOnly && pad.Held(b))) return true;
  }
  return false;
}

// Both sides together cancel out: 1 - 1 = 0.
float Direction(bool negative, bool positive) {
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Keeps whichever of the two values is further from rest.
float Stronger(float a, float b) {
  // A tie keeps `a`, so with 1 and -1 the source merged earlier wins.
  return std::abs(b) > std::abs(a) ? b : a;
}

// A stick needs both of its axes even when one is asked for, since its dead zone is measured on
// the length of the pair.
float PadAxis(const GamepadState& pad, GamepadAxis axis, float zone) {
  switch (axis) {
    case GamepadAxis::LeftX:
    case GamepadAxis::LeftY: {
      const glm::vec2 v =
          ApplyStickDeadZone({pad.Axis(GamepadAxis::LeftX), pad.Axis(GamepadAxis::LeftY)}, zone);
      return axis == GamepadAxis::LeftX ? v.x : v.y;
    }
    case GamepadAxis::RightX:
    case GamepadAxis::RightY: {
      const glm::vec2 v =
          ApplyStickDeadZone({pad.Axis(GamepadAxis::RightX), pad.Axis(GamepadAxis::RightY)}, zone);
      return axis == GamepadAxis::RightX ? v.x : v.y;
    }
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger:
    case GamepadAxis::Count:
      break;
  }
  return ApplyTriggerDeadZone(pad.Axis(axis), zone);
}

}  // namespace

glm::vec2 ApplyStickDeadZone(glm::vec2 raw, float zone) {
  const float length = glm::length(raw);
  if (!(length > zone)) return glm::vec2(0);  // also catches NaN
  // With zone 0.2, a raw (0.36, 0.48) has length 0.6 and scales to 0.4 / 0.8 = 0.5, giving (0.3,
  // 0.4). The min matters in the corners, where the raw length can exceed 1.
  const float scaled = std::min(1.0f, (length - zone) / (1.0f - zone));
  return raw * (scaled / length);
}

float ApplyTriggerDeadZone(float raw, float zone) {
  if (!(raw > zone)) return 0.0f;
  return std::min(1.0f, (raw - zone) / (1.0f - zone));
}

void MapInput(const InputSettings& s, const DeviceState& d, const VirtualAxes& onScreen, float frameSeconds,
              bool gyroEnabled, FrameInput& out) {
  // Including keysPressed lets a key that went down and up within the frame read as held for that
  // frame.
  const std::bitset<kKeyCodeCount> keyboard = d.keysHeld | d.consoleKeys | d.keysPressed;

  for (std::size_t i = 0; i < s.axes.size() && i < out.axes.size(); ++i) {
    const AxisBinding& a = s.axes[i];
    float v = Direction(AnyKey(a.negativeKeys, keyboard), AnyKey(a.positiveKeys, keyboard));
    v = Stronger(v,
                 Direction(AnyButton(a.negativeButtons, d, false), AnyButton(a.positiveButtons, d, false)));
    if (a.gamepadAxis)
      for (const GamepadState& pad : d.gamepads)
        if (pad.connected) v = Stronger(v, PadAxis(pad, *a.gamepadAxis, s.stickDeadZone));
    if (a.negativeGamepadAxis)
      for (const GamepadState& pad : d.gamepads)
        if (pad.connected) v = Stronger(v, -PadAxis(pad, *a.negativeGamepadAxis, s.stickDeadZone));
    v = Stronger(v, onScreen.Axis(a.name));
    if (i < d.consoleAxes.size()) v = Stronger(v, d.consoleAxes[i]);
    // Scaling comes before the clamp, so 0.6 at sensitivity 2 ends at 1, not 1.2.
    v *= s.axisSensitivity;
    if (s.invertPitch && a.name == InputSettings::kPitchAxis) v = -v;
    out.axes[i] = {a.name, std::clamp(v, -1.0f, 1.0f)};
  }

  out.keys = keyboard;
  // A bound code is overwritten, so its own key stops counting unless the binding lists it.
  // Lookups read `keyboard`, not out.keys, so bindings that swap two keys do not feed each other.
  // The on-screen keys come last, or a binding would erase them.
  for (const KeyBinding& k : s.keys)
    out.keys[static_cast<std::size_t>(k.code)] = AnyKey(k.keys, keyboard) || AnyButton(k.buttons, d, false);
  out.keys |= onScreen.KeysForFrame();

  // Only fresh presses count here; consoleKeys are left out.
  out.recenter = AnyKey(s.recenter.keys, d.keysPressed) || AnyButton(s.recenter.buttons, d, true);
  for (std::size_t i = 0; i < s.actions.size(); ++i)
    out.actions[i] = AnyKey(s.actions[i].keys, d.keysPressed) || AnyButton(s.actions[i].buttons, d, true);

  // Dividing the mouse motion by the frame time makes its total turn independent of frame rate: 10
  // pixels at 0.01 radians over 0.02 s is 5 rad/s, or 0.1 radians.
  glm::vec3 rate = d.sensorRate + d.consoleRate;
  // Mouse motion turns the stand-in device: down is the nose-up pitch, right the right roll.
  if (frameSeconds > 0)
    rate +=
        glm::vec3(d.mouseTiltPixels.y, d.mouseTiltPixels.x, 0) * (s.mouseTiltRadiansPerPixel / frameSeconds);
  for (const GamepadState& pad : d.gamepads) {
    if (!pad.connected) continue;
    const glm::vec2 stick =
        ApplyStickDeadZone({pad.Axis(GamepadAxis::RightX), pad.Axis(GamepadAxis::RightY)}, s.stickDeadZone);
    rate += glm::vec3(-stick.y, stick.x, 0) * s.stickTiltRadiansPerSecond;
  }
  rate *= s.tiltSensitivity;
  if (s.invertPitch) rate.x = -rate.x;
  // Turning the gyro off also drops the mouse, stick and console rates.
  out.gyroRate = gyroEnabled ? rate : glm::vec3(0);
}

}  // namespace platform::input
