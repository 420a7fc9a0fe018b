/*
 * Moves the content rectangle within its viewport in response to drags, scrollbars, code and its
 * own momentum. Bounds fetches both rectangles in the viewport's units, and Offset tells how far
 * the content is from a permitted place; dragging and free motion both correct themselves with it.
 * The drag callbacks write the content's position at once, while OnLateFrame derives velocity from
 * those moves, coasts or springs back after release, then updates the scrollbars and finally
 * raises the change event.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"

namespace platform::ui {
namespace {

// Pulling past an edge by `over` shows less and less of it, never more than the viewport's size.
float Rubber(float over, float viewSize) {
  // Avoids dividing by zero for an empty view.
  if (viewSize <= 0.0f) return 0.0f;
  // In a 100-unit view, an overshoot of 100 shows as 50 and one of 300 as 75; the sign is kept.
  return over / (1.0f + std::abs(over) / viewSize);
}

}  // namespace

const RectLayout* ScrollRect::View() const {
  if (const RectLayout* v = viewport.Get()) return v;
  return Owner().GetComponent<RectLayout>();
}

// Callers must not use the outputs when this returns false. The parent check matters because the
// content's bounds are computed in its parent's space, which has to be the viewport's for the two
// to be comparable.
bool ScrollRect::Bounds(LayoutRect& view, LayoutRect& bounds) const {
  const RectLayout* v = View();
  const RectLayout* c = content.Get();
  if (!v || !c || !v->LaidOut()) return false;
  if (c->Owner().Parent() != &v->Owner()) {
    if (!warned_) {
      const_cast<ScrollRect*>(this)->warned_ = true;
      log::Error("ui: scroll view " + Owner().Path() + ": its content must be a child of its viewport");
    }
    return false;
  }
  view = v->Rect();
  bounds = c->BoundsInParent(view);
  return view.size.x > 0.0f && view.size.y > 0.0f;
}

// Takes `bounds` as they are now and `delta` as a move not yet made, so a position can be tested
// before it is written. Axes that do not scroll yield 0.
glm::vec2 ScrollRect::Offset(const LayoutRect& view, const LayoutRect& bounds, glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float cmin = bounds.min[a] + delta[a];
    const float cmax = cmin + bounds.size[a];
    const float vmin = view.min[a];
    const float vmax = view.Max()[a];
    const float excess = bounds.size[a] - view.size[a];
    // Content that fills the view may leave no gap at either edge: with a view of 0..100, content
    // at 20..320 gets -20. Smaller content has one resting place: 60 units with pivot 1 has an
    // excess of -40, so its low edge rests at 40 and its top at 100.
    if (excess >= 0.0f) {
      if (cmin > vmin)
        offset[a] = vmin - cmin;
      else if (cmax < vmax)
        offset[a] = vmax - cmax;
    } else {
      // Content smaller than the view rests where its pivot puts it (top for a list pinned at the top).
      offset[a] = vmin - excess * content->pivot[a] - cmin;
    }
  }
  return offset;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  LayoutRect view, bounds;
  if (!Bounds(view, bounds)) return glm::vec2(0.0f);
  glm::vec2 n(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float excess = bounds.size[a] - view.size[a];
    // With 300 units of content in a view of 100 the excess is 200; a low edge 50 below the view's
    // gives 0.25. An elastic overshoot gives values outside 0..1.
    if (excess > 0.0f) n[a] = (view.min[a] - bounds.min[a]) / excess;
  }
  return n;
}

// Inverts NormalizedPosition, without clamping `value`. The anchored position has a different
// origin from the bounds, so it is shifted by the difference between wanted and current low edge
// rather than assigned.
void ScrollRect::SetAxis(int axis, float value) {
  LayoutRect view, bounds;
  if (!Bounds(view, bounds)) return;
  const float excess = bounds.size[axis] - view.size[axis];
  if (excess <= 0.0f) return;
  const float target = view.min[axis] - value * excess;
  glm::vec2 p = content->AnchoredPosition();
  p[axis] += target - bounds.min[axis];
  content->SetAnchoredPosition(p);
  velocity_[axis] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  const RectLayout* v = View();
  if (!content || !v || !v->LaidOut()) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  // Both starting points are kept so that OnDrag can work from the whole distance since the press,
  // without accumulating errors from step to step.
  pointerStart_ = v->Frame().ToLocal(data.pressPosition);
  contentStart_ = content->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  LayoutRect view, bounds;
  if (!dragging_ || !Bounds(view, bounds)) return;
  const glm::vec2 moved = View()->Frame().ToLocal(data.position) - pointerStart_;
  const glm::vec2 current = content->AnchoredPosition();
  glm::vec2 target = contentStart_ + moved;
  if (!horizontal) target.x = current.x;
  if (!vertical) target.y = current.y;
  // The bounds describe the current position, so the move is passed relative to that and not to
  // the drag's start.
  const glm::vec2 offset = Offset(view, bounds, target - current);
  for (int a = 0; a < 2; ++a) {
    // Pulled 100 past an edge of a 100-unit view, the offset is -100 and its rubber part -50;
    // adding -50 to the target leaves 50 units of overshoot showing.
    if (offset[a] == 0.0f) continue;
    if (movementType == MovementType::Elastic)
      target[a] += offset[a] - Rubber(offset[a], view.size[a]);
    else
      target[a] += offset[a];
  }
  content->SetAnchoredPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

std::string ScrollRect::Drag(glm::vec2 deltaPixels) {
  if (!IsActiveAndEnabled()) return "not active";
  if (!content) return "has no content";
  std::string err = DragGesture(Owner(), deltaPixels);
  // Drops any speed the gesture built up, so the content does not coast on afterwards.
  velocity_ = glm::vec2(0.0f);
  return err;
}

void ScrollRect::Reveal(const RectLayout& target) {
  LayoutRect view, bounds;
  if (!Bounds(view, bounds) || !target.LaidOut()) return;
  const glm::vec4 r = target.ScreenRect();
  const LayoutFrame& frame = View()->Frame();
  const glm::vec2 a = frame.ToLocal({r.x, r.y}), b = frame.ToLocal({r.x + r.z, r.y + r.w});
  // Screen y grows downwards and local y upwards, so the converted corners can swap order.
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  const glm::vec2 viewLo = view.min, viewHi = view.min + view.size;
  glm::vec2 shift(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    // The low edge is tested first, so a target sticking out on both sides is aligned by its low
    // edge.
    if (lo[axis] < viewLo[axis])
      shift[axis] = viewLo[axis] - lo[axis];
    else if (hi[axis] > viewHi[axis])
      shift[axis] = viewHi[axis] - hi[axis];
  }
  if (shift == glm::vec2(0.0f)) return;
  content->SetAnchoredPosition(content->AnchoredPosition() + shift);
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::SyncScrollbarsIn() {
  // A scrollbar moved by the player or by code since the last frame moves the content.
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  // A negative lastBar_ means the bar has not been written yet, so its initial value cannot move
  // the content. During a drag the content leads and bar changes are ignored.
  for (int a = 0; a < 2; ++a)
    if (bars[a] && lastBar_[a] >= 0.0f && bars[a]->Value() != lastBar_[a] && !dragging_)
      SetAxis(a, bars[a]->Value());
}

void ScrollRect::SyncScrollbarsOut() {
  LayoutRect view, bounds;
  if (!Bounds(view, bounds)) return;
  const glm::vec2 n = NormalizedPosition();
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int a = 0; a < 2; ++a) {
    if (!bars[a]) continue;
    // A view of 100 over content of 400 gives a handle of 0.25.
    bars[a]->size = bounds.size[a] > 0.0f ? std::min(1.0f, view.size[a] / bounds.size[a]) : 1.0f;
    bars[a]->SetValueWithoutNotify(n[a]);
    // Read back rather than copied from `n`, so a value the bar adjusted is not mistaken for a
    // player's move next frame.
    lastBar_[a] = bars[a]->Value();
  }
}

void ScrollRect::OnLateFrame() {
  // Must come before SyncScrollbarsOut, which overwrites the bars and would lose a move made on
  // them.
  SyncScrollbarsIn();
  LayoutRect view, bounds;
  if (!Bounds(view, bounds)) return;
  const float dt = Time::UnscaledDeltaTime();
  glm::vec2 pos = content->AnchoredPosition();
  if (!dragging_ && dt > 0.0f) {
    const glm::vec2 offset = Offset(view, bounds, glm::vec2(0.0f));
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
      if (!axes[a]) {
        velocity_[a] = 0.0f;
        continue;
      }
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        // Spring back: most of the way within `elasticity` seconds.
        const float k = elasticity > 0.0f ? 1.0f - std::exp(-4.0f * dt / elasticity) : 1.0f;
        const float step = offset[a] * k;
        // Ends exactly on the edge once under 0.01 units remain, as the exponential step alone
        // would only keep approaching it.
        pos[a] += std::abs(offset[a] - step) < 0.01f ? offset[a] : step;
        velocity_[a] = 0.0f;
      } else if (inertia) {
        // The power of `dt` makes the decay independent of frame rate: at 0.135, a speed of 1000
        // falls to about 367 after half a second and 135 after one.
        velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) pos += Offset(view, bounds, pos - content->AnchoredPosition());
    if (pos != content->AnchoredPosition()) content->SetAnchoredPosition(pos);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const glm::vec2 v = (pos - previous_) / dt;
    // Smooths the release speed over several frames: at 0.02 s each frame contributes a fifth, so
    // holding the pointer still before letting go bleeds the speed away.
    velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10.0f));
  }
  previous_ = pos;
  SyncScrollbarsOut();
  const glm::vec2 n = NormalizedPosition();
  if (!reported_ || n != lastNormalized_) {
    // The first pass only records a baseline and raises nothing.
    const bool first = !reported_;
    reported_ = true;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

}  // namespace platform::ui
