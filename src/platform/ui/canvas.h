#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

enum class CanvasScaleMode {
  ConstantPixelSize,    // one local unit is scaleFactor pixels
  ScaleWithScreenSize,  // the reference resolution is stretched to the screen (see matchWidthOrHeight)
};

// How ScaleWithScreenSize fits the reference resolution to a screen of another shape.
enum class ScreenMatchMode {
  MatchWidthOrHeight,  // blend the width and height fits by matchWidthOrHeight
  Expand,              // the smaller fit: the whole reference rectangle stays on screen at any shape
};

// The root of a UI tree: its rectangle is the whole screen. Canvases draw in ascending sortOrder
// (equal orders in the order they were enabled), so a higher order is drawn over and hit first.
// A canvas under another canvas is an ordinary node of the outer one.
class Canvas : public Component {
 public:
  int sortOrder = 0;  // higher: drawn later, hit first
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;                         // ConstantPixelSize: pixels per unit
  glm::vec2 referenceResolution{1920.0f, 1080.0f};  // ScaleWithScreenSize: the design's screen, units
  // ScaleWithScreenSize: 0 fits the reference width to the screen, 1 its height, between blends the
  // two in log space, so one layout serves 16:9 windows and tall phones alike.
  float matchWidthOrHeight = 0.5f;
  // Expand suits a layout drawn for one shape that must also hold on others: give it the narrowest
  // shape the layout holds as its reference. On a wider screen it fits the height, on a narrower or
  // taller one the width, so no control is pushed off the screen or onto another.
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  // Screen pixels per local unit on a screen of `screen` pixels.
  float ScaleFor(glm::vec2 screen) const;
  // The frame of the canvas's own rectangle on that screen.
  LayoutFrame RootFrame(glm::vec2 screen) const;

  // Enabled canvases, in the order they were enabled (main thread).
  static const std::vector<Canvas*>& Live();
  std::uint64_t EnableOrder() const { return enableOrder_; }

  ~Canvas() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t enableOrder_ = 0;
};

}  // namespace platform::ui
