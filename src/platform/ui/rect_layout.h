#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::ui {

// An axis-aligned rectangle in a node's local units (y up).
struct LayoutRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

// Where a UI node sits after layout: its rectangle in local units (the pivot at the origin, y up) and
// the mapping from local units to screen pixels (origin at the top left, y down).
struct LayoutFrame {
  LayoutRect rect;
  glm::mat3 toScreen{1.0f};
  float pixelsPerUnit = 1.0f;  // screen pixels per local unit along x (canvas scale times scales)

  glm::vec2 ToScreen(glm::vec2 local) const {
    const glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
    return {p.x, p.y};
  }
  glm::vec2 ToLocal(glm::vec2 screen) const;
  // Screen-pixel bounding box of the rectangle: x, y (top left), width, height.
  glm::vec4 ScreenBounds() const;
};

// The layout rectangle of a UI object, placed inside its parent's rectangle.
//   size   = (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot  = the point lerp(anchorMin, anchorMax, pivot) of the parent, moved by the anchored position
// Anchors and pivot are fractions of the parent with (0, 0) at its bottom left and (1, 1) at its top
// right. The anchored position is in the parent's units with +y up, and it is the object's transform
// localPosition (x, y), so transform tweens move UI objects too. The transform's scale and rotation
// apply around the pivot. An object under a canvas without a RectLayout fills its parent's rectangle.
class RectLayout : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};  // local units
  // Lays the rectangle out in the part of its parent's rectangle that is clear of the screen's
  // reserved bands (see SafeAreaInsets), so the controls under it never sit below an ad banner.
  // For a parent that is not rotated.
  bool fitsSafeArea = false;

  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);

  // The frame this rectangle takes inside a parent frame.
  LayoutFrame ComputeFrame(const LayoutFrame& parent) const;
  // The rectangle's bounds in its parent's local units, for a parent rectangle `parent`. Ignores
  // rotation; applies scale.
  LayoutRect BoundsInParent(const LayoutRect& parent) const;

  // Results of the latest layout pass (see UiSystem::Layout).
  const LayoutFrame& Frame() const { return frame_; }
  LayoutRect Rect() const { return frame_.rect; }
  glm::vec4 ScreenRect() const { return frame_.ScreenBounds(); }
  // Whether the latest pass reached this rectangle (it is under a live canvas and active).
  bool LaidOut() const { return pass_ != 0 && pass_ == CurrentPass(); }

  // Layout passes, counted; the layout pass stamps each rectangle it places.
  static std::uint64_t CurrentPass();
  static void BeginPass();
  void Place(const LayoutFrame& frame) {
    frame_ = frame;
    pass_ = CurrentPass();
  }

 private:
  LayoutFrame frame_;
  std::uint64_t pass_ = 0;
};

// The layout rectangle an object draws in: its own, else its nearest ancestor's (nullptr if none).
const RectLayout* FindLayout(const SceneObject& object);

}  // namespace platform::ui
