/*
 * Works out how many screen pixels a canvas unit covers, builds the root layout frame from that
 * scale, and keeps a shared list of enabled canvases. RootFrame calls ScaleFor, while enabling and
 * disabling maintain the list.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> live;
  return live;
}
std::uint64_t gEnableCounter = 0;

}  // namespace

float Canvas::ScaleFor(glm::vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // Rejecting non-positive sizes here keeps the divisions and logarithms below finite.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // For a 1920x1080 reference on a 960x1080 screen, logW is -1 and logH is 0, so match 0.5 gives
  // 2^-0.5, about 0.71.
  return std::exp2(logW + (logH - logW) * match);
}

LayoutFrame Canvas::RootFrame(glm::vec2 screen) const {
  const float s = ScaleFor(screen);
  LayoutFrame f;
  f.rect.min = {0.0f, 0.0f};
  f.rect.size = screen / s;
  // Local (0, 0) is the bottom left of the screen; local +y is screen -y.
  f.toScreen =
      glm::mat3(glm::vec3(s, 0.0f, 0.0f), glm::vec3(0.0f, -s, 0.0f), glm::vec3(0.0f, screen.y, 1.0f));
  f.pixelsPerUnit = s;
  return f;
}

const std::vector<Canvas*>& Canvas::Live() {
  return LiveCanvases();
}

Canvas::~Canvas() {
  // Erasing is a no-op if OnDisable already removed the pointer.
  std::erase(LiveCanvases(), this);
}

void Canvas::OnEnable() {
  enableOrder_ = ++gEnableCounter;
  LiveCanvases().push_back(this);
}

void Canvas::OnDisable() {
  std::erase(LiveCanvases(), this);
}

}  // namespace platform::ui
