#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/app/draggable.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scrollbar.h"

namespace platform::ui {

enum class MovementType {
  Unrestricted,  // the content goes wherever it is dragged
  Elastic,       // it may be pulled past its edges and springs back
  Clamped,       // it stops at its edges
};

// A scroll view: dragging moves `content` (a child of the viewport) within the viewport, with optional
// inertia after release and elastic edges, and keeps optional scrollbars in step both ways. Motion runs
// on unscaled time, so it works while the game is paused.
class ScrollRect : public Component, public IBeginDrag, public IDrag, public IEndDrag, public Draggable {
 public:
  Ref<RectLayout> content;
  Ref<RectLayout> viewport;  // empty: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds an overshoot takes to (nearly) spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second of coasting
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  // Scroll position per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  // Meaningful once the view has been laid out; 0 on an axis where the content fits the viewport.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

  // Scrolls just far enough that `target` (a widget inside the content) lies within the viewport on
  // the axes that scroll: keyboard focus moving through a list brings each item into view.
  void Reveal(const RectLayout& target);

  glm::vec2 Velocity() const { return velocity_; }  // local units per second
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool Dragging() const { return dragging_; }

  // Raised with the normalized position once per frame in which it changed, from the scroll view's
  // late-frame hook on the main thread. Listeners may move the content; a destroy waits for frame end.
  Event<glm::vec2> onValueChanged;

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  // The console's drag: one drag gesture moving the content by that many pixels (+y up).
  std::string Drag(glm::vec2 deltaPixels) override;

 protected:
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  const RectLayout* View() const;
  // Viewport rectangle and content bounds in the viewport's units; false when not usable.
  bool Bounds(LayoutRect& view, LayoutRect& bounds) const;
  // How far the content, moved by `delta`, has to move to sit within bounds.
  glm::vec2 Offset(const LayoutRect& view, const LayoutRect& bounds, glm::vec2 delta) const;
  void SetAxis(int axis, float value);
  void SyncScrollbarsIn();
  void SyncScrollbarsOut();

  bool dragging_ = false;
  bool warned_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 velocity_{0.0f};
  glm::vec2 previous_{0.0f};
  glm::vec2 lastNormalized_{0.0f};
  bool reported_ = false;
  float lastBar_[2] = {-1.0f, -1.0f};
};

}  // namespace platform::ui
