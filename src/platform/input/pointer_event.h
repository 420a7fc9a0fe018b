#pragma once

#include <glm/vec2.hpp>

namespace platform::input {

enum class PointerPhase { Down, Move, Up };

// One press, drag step or release of the mouse's left button or of a finger, for the UI.
struct PointerEvent {
  static constexpr int kMouse = -1;

  int id = kMouse;        // kMouse, or a finger: the lowest slot (0..) free when it touched down
  glm::vec2 position{0};  // pixels, origin at the window's top-left corner
  PointerPhase phase = PointerPhase::Down;
};

// A finger on the screen.
struct Touch {
  int id = 0;             // as in PointerEvent
  glm::vec2 position{0};  // pixels, origin top-left
};

}  // namespace platform::input
