#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/gamepad_state.h"

namespace platform::input {

// One named axis (-1..1): the strongest of its keys, d-pad buttons and gamepad axis.
struct AxisBinding {
  std::string name;
  std::vector<int> negativeKeys;  // key codes
  std::vector<int> positiveKeys;
  std::vector<GamepadButton> negativeButtons;
  std::vector<GamepadButton> positiveButtons;
  std::optional<GamepadAxis> gamepadAxis;
};

// What makes a game key code read as held besides its own keyboard key.
struct KeyBinding {
  int code = 0;
  std::vector<int> keys;  // replace the identity: the key with `code` counts only if listed
  std::vector<GamepadButton> buttons;
};

// Inputs that trigger a one-frame action.
struct ActionBinding {
  std::vector<int> keys;
  std::vector<GamepadButton> buttons;
};

// Bindings and tuning from input.json. Axis and key entries of a file replace the default entry of
// the same name or code; the others keep their defaults, as do missing fields.
struct InputSettings {
  static constexpr const char* kPitchAxis = "Vertical";  // the axis invertPitch flips

  std::vector<AxisBinding> axes;
  std::vector<KeyBinding> keys;
  ActionBinding recenter;
  float stickDeadZone = 0.2f;               // fraction of a stick's travel that reads as rest, 0..0.95
  float axisSensitivity = 1.0f;             // scale of every axis before clamping to -1..1
  float tiltSensitivity = 1.0f;             // scale of the rotation rate from every source
  bool invertPitch = false;                 // flips the pitch axis and the rate about x
  float mouseTiltRadiansPerPixel = 0.002f;  // mouse motion as turning the device
  float stickTiltRadiansPerSecond = 1.5f;   // rotation rate of the right stick at full travel

  // Arrows and W A S D, the left stick and the d-pad for the axes; left Shift, A and the right
  // shoulder for turbo (304); R and Back to recentre.
  static InputSettings Defaults();
  // The defaults overlaid with `doc`. On anything unexpected returns nullopt and sets `error` to
  // "at PATH: what was wrong".
  static std::optional<InputSettings> FromJson(const nlohmann::ordered_json& doc, std::string* error);
  nlohmann::ordered_json ToJson() const;

  const AxisBinding* FindAxis(std::string_view name) const;
};

}  // namespace platform::input
