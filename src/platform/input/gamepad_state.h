#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace platform::input {

// Gamepad buttons by their place on a standard pad (A is the bottom face button).
enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// Gamepad axes. Stick axes run -1..1 with +Y pushed up (away from the player); triggers run 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// One connected pad as last reported, before dead zones.
struct GamepadState {
  bool connected = false;
  std::array<float, kGamepadAxisCount> axes{};
  std::array<bool, kGamepadButtonCount> held{};
  std::array<bool, kGamepadButtonCount> pressed{};  // went down since the last frame, even if released

  float Axis(GamepadAxis a) const { return axes[static_cast<std::size_t>(a)]; }
  bool Held(GamepadButton b) const { return held[static_cast<std::size_t>(b)]; }
  bool Pressed(GamepadButton b) const { return pressed[static_cast<std::size_t>(b)]; }
  void SetButton(GamepadButton b, bool down) {
    held[static_cast<std::size_t>(b)] = down;
    if (down) pressed[static_cast<std::size_t>(b)] = true;
  }
};

// Names used in input.json ("A", "RightShoulder", "LeftX"); nullopt / empty when unknown.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);

}  // namespace platform::input
