#pragma once

#include <glm/vec2.hpp>

namespace platform::ui {

// Size of the game's screen (window or headless frame) in pixels. The window runner sets it at start
// and on every resize; headless runs set it from --window. Main thread only. Default 1280x720.
glm::vec2 ScreenSize();
void SetScreenSize(glm::vec2 pixels);

// Bands along the screen's edges, in pixels, that something drawn over every canvas keeps for
// itself (an ad banner): controls laid out in the safe area stay clear of them.
struct ScreenInsets {
  float top = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  float right = 0.0f;
};
// What the bands are for a screen of that size; asked at every layout, so it follows resizes and
// whatever comes and goes on screen. One source at a time; nullptr: no bands.
using InsetsSource = ScreenInsets (*)(glm::vec2 screen);
void SetSafeAreaSource(InsetsSource source);
InsetsSource SafeAreaSource();
// The bands for the current screen size.
ScreenInsets SafeAreaInsets();

}  // namespace platform::ui
