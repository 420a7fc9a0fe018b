#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/input/input_settings.h"
#include "platform/input/key_code.h"

namespace platform::input {

// What the game reads for one frame, after bindings, dead zones, sensitivity and inversion.
struct FrameInput {
  struct AxisValue {
    std::string_view name;  // owned by the settings the values were mapped with
    float value = 0;        // -1..1
  };
  std::vector<AxisValue> axes;  // sized when the settings load, so mapping a frame allocates nothing
  std::bitset<kKeyCodeCount> keys;
  glm::vec3 gyroRate{0};              // radians per second; 0 while the gyroscope is disabled
  bool recenter = false;              // the recentre action was pressed since the last frame
  std::bitset<kActionCount> actions;  // pressed since the last frame, by Action
};

}  // namespace platform::input
