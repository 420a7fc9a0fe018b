/*
 * Converts gamepad buttons and axes to and from the names used in the input settings, through two
 * tables indexed by enum value. Finding a name is a linear, case-sensitive scan; finding a value's
 * name is a bounds-checked index.
 */
#include "platform/input/gamepad_state.h"

namespace platform::input {
namespace {

// Entries stand in the order of GamepadButton, because the position is cast straight to the enum:
// "Back" at index 4 is GamepadButton::Back. Reordering the enum means reordering this table.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

}  // namespace

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kButtonNames.size(); ++i)
    if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

std::string_view GamepadAxisName(GamepadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view();
}

}  // namespace platform::input
