/*
 * Maps a pointer position along the track to a value, and the value back to the anchors of the
 * fill and handle. Presses and drags share SetFromScreen, which ends in SetValue, where the value
 * is clamped, stored, drawn and announced. The stored number is clamped again whenever it is read,
 * so the limits can change at any time and the late-frame redraw follows them.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

float Slider::Clamp(float v) const {
  // std::clamp requires its low bound not to exceed the high one, so the limits are sorted first;
  // minValue may then be the larger.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  // Compares with the clamped value: if 8 is stored and maxValue drops to 5, setting 5 raises no
  // event.
  const bool changed = v != Value();
  value_ = v;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero. Limits in falling order do work: from 10 to 0, the value
  // 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

bool Slider::Horizontal() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::Reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

const RectLayout* Slider::Track() const {
  for (const RectLayout* part : {handleRect.Get(), fillRect.Get()})
    if (part && part->Owner().Parent())
      if (const RectLayout* t = FindLayout(*part->Owner().Parent())) return t;
  return FindLayout(Owner());
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  // The position counted from the left or bottom edge. At t = 0.3 a normal fill spans 0 to 0.3,
  // and a reversed one 0.7 to 1.
  const float a = Reversed() ? 1.0f - t : t;
  const int axis = Horizontal() ? 0 : 1;
  if (RectLayout* fill = fillRect.Get()) {
    fill->anchorMin = {0.0f, 0.0f};
    fill->anchorMax = {1.0f, 1.0f};
    if (Reversed())
      fill->anchorMin[axis] = a;
    else
      fill->anchorMax[axis] = a;
  }
  if (RectLayout* handle = handleRect.Get()) {
    handle->anchorMin = {0.0f, 0.0f};
    handle->anchorMax = {1.0f, 1.0f};
    // Both anchors meet at one point, so the handle does not stretch along the track as the value
    // changes.
    handle->anchorMin[axis] = handle->anchorMax[axis] = a;
  }
}

void Slider::SetFromScreen(glm::vec2 screen) {
  const RectLayout* track = Track();
  if (!track || !track->LaidOut()) return;
  const LayoutFrame& f = track->Frame();
  const int axis = Horizontal() ? 0 : 1;
  const float length = f.rect.size[axis];
  if (length <= 0.0f) return;
  // Worked in the track's local space: with the track starting at -100 and 200 long, a press at 50
  // gives 0.75, or 0.25 when reversed.
  float t = (f.ToLocal(screen)[axis] - f.rect.min[axis]) / length;
  if (Reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromScreen(data.position);
}

// A drag needs no starting state, since OnDrag sets the value from the pointer's absolute
// position.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromScreen(data.position);
}

void Slider::OnMove(NavigationDirection d) {
  const bool along = Horizontal() ? (d == NavigationDirection::Left || d == NavigationDirection::Right)
                                  : (d == NavigationDirection::Up || d == NavigationDirection::Down);
  if (!along || !IsInteractable()) {
    Selectable::OnMove(d);
    return;
  }
  const bool increase = (d == NavigationDirection::Right || d == NavigationDirection::Up) != Reversed();
  // With limits in falling order the fractional step is negative, so increasing still moves
  // towards maxValue.
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(Value() + (increase ? step : -step));
}

std::string Slider::Drag(glm::vec2 deltaPixels) {
  if (!IsActiveAndEnabled()) return "not active";
  if (!IsInteractable()) return "not interactable";
  if (UiSystem* ui = UiSystem::Current()) ui->Layout();
  const RectLayout* track = Track();
  if (!track || !track->LaidOut() || track->Rect().size[Horizontal() ? 0 : 1] <= 0.0f)
    return "is not on screen";
  // Start where the handle is, then move by the drag.
  const LayoutFrame& f = track->Frame();
  const int axis = Horizontal() ? 0 : 1;
  glm::vec2 local = f.rect.Center();
  const float t = NormalizedValue();
  // Rebuilds the handle's point from the value, mirrored when reversed, so that SetFromScreen can
  // treat the shifted point like a real pointer position.
  local[axis] = f.rect.min[axis] + (Reversed() ? 1.0f - t : t) * f.rect.size[axis];
  SetFromScreen(f.ToScreen(local) + glm::vec2(deltaPixels.x, -deltaPixels.y));
  return {};
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::OnLateFrame() {
  Selectable::OnLateFrame();
  UpdateVisuals();
}

}  // namespace platform::ui
