#pragma once

#include <array>
#include <bitset>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/gamepad_state.h"
#include "platform/input/key_code.h"

namespace platform::input {

// Everything the devices and the console reported since the last frame, before bindings.
struct DeviceState {
  static constexpr int kMaxGamepads = 4;

  std::bitset<kKeyCodeCount> keysHeld;     // keyboard keys
  std::bitset<kKeyCodeCount> consoleKeys;  // keys the console holds, as if on the keyboard
  std::bitset<kKeyCodeCount> keysPressed;  // either of them went down since the last frame
  std::array<GamepadState, kMaxGamepads> gamepads{};
  glm::vec2 mouseTiltPixels{0};    // mouse motion since the last frame that counts as turning the device
  glm::vec3 sensorRate{0};         // the device's gyroscope, radians per second
  glm::vec3 consoleRate{0};        // the console's gyroscope rate, radians per second
  std::vector<float> consoleAxes;  // the console's axis values, by the index of the settings' axes

  // Forgets what was pressed during the frame just mapped.
  void EndFrame() {
    keysPressed.reset();
    for (GamepadState& g : gamepads)
      g.pressed.fill(false);
    mouseTiltPixels = glm::vec2(0);
  }
};

}  // namespace platform::input
