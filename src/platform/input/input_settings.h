#pragma once

#include <array>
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
  // A second pad axis read the other way, so two triggers can drive one axis (right up, left down).
  std::optional<GamepadAxis> negativeGamepadAxis;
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

// The one-frame commands of menus and levels, each true for the frame after one of its inputs went
// down. Their input.json names are those of ActionName.
enum class Action {
  Submit,      // press the focused button; confirm the briefing
  Cancel,      // back one panel, close a pop-up; in a level, pause and resume
  Pause,       // pause and resume a level
  Gear,        // raise or lower the landing gear
  Spray,       // drop the water over a fire
  NextWidget,  // move the focus to the next button in reading order
  Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);
std::string_view ActionName(Action action);
std::optional<Action> ActionFromName(std::string_view name);

// Bindings and tuning from input.json. Axis and key entries of a file replace the default entry of
// the same name or code; the others keep their defaults, as do missing fields.
struct InputSettings {
  static constexpr const char* kPitchAxis = "Vertical";  // the axis invertPitch flips
  static constexpr const char* kThrottleAxis = "Throttle";
  // The menus' focus moves by these two, apart from steering so each can be rebound alone.
  static constexpr const char* kMenuHorizontalAxis = "MenuHorizontal";
  static constexpr const char* kMenuVerticalAxis = "MenuVertical";

  std::vector<AxisBinding> axes;
  std::vector<KeyBinding> keys;
  ActionBinding recenter;
  std::array<ActionBinding, kActionCount> actions;
  float stickDeadZone = 0.2f;               // fraction of a stick's travel that reads as rest, 0..0.95
  float axisSensitivity = 1.0f;             // scale of every axis before clamping to -1..1
  float tiltSensitivity = 1.0f;             // scale of the rotation rate from every source
  bool invertPitch = false;                 // flips the pitch axis and the rate about x
  float mouseTiltRadiansPerPixel = 0.002f;  // mouse motion as turning the device
  float stickTiltRadiansPerSecond = 1.5f;   // rotation rate of the right stick at full travel

  // Arrows and W A S D, the left stick and the d-pad to steer; E / PageUp and Q / PageDown and the
  // right and left triggers for the throttle; arrows, the d-pad and the left stick to move the menu
  // focus; left Shift, A and the right shoulder for turbo (304); R and Back to recentre; Enter,
  // Space and A submit; Escape, Backspace and B cancel; P and Start pause; G and Y the gear; F and X
  // the spray; Tab the next button.
  static InputSettings Defaults();
  // The defaults overlaid with `doc`. On anything unexpected returns nullopt and sets `error` to
  // "at PATH: what was wrong".
  static std::optional<InputSettings> FromJson(const nlohmann::ordered_json& doc, std::string* error);
  nlohmann::ordered_json ToJson() const;

  const AxisBinding* FindAxis(std::string_view name) const;
  const ActionBinding& Binding(Action a) const { return actions[static_cast<std::size_t>(a)]; }
};

}  // namespace platform::input
