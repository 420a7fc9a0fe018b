#pragma once

#include <glm/vec2.hpp>

namespace platform::ui {

// Size of the game's screen (window or headless frame) in pixels. The window runner sets it at start
// and on every resize; headless runs set it from --window. Main thread only. Default 1280x720.
glm::vec2 ScreenSize();
void SetScreenSize(glm::vec2 pixels);

}  // namespace platform::ui
