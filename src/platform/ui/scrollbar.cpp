/*
 * Turns drags, navigation steps and direct calls into a value from 0 to 1 and shows it by writing
 * the handle's anchors. User input goes through SetValue, which snaps, stores, redraws and then
 * raises the event; SetValueWithoutNotify skips the event, so code that mirrors a value in does
 * not set off listeners. Drags are screen pixels divided by the handle's free travel, so they need
 * a laid-out track. The late-frame redraw picks up public fields changed without a setter.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

float Scrollbar::Snap(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  // n steps make n - 1 intervals: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. A single step
  // would divide by zero.
  if (numberOfSteps > 1) {
    const float steps = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::SetValue(float v) {
  v = Snap(v);
  // Compared after snapping, so a drag within one step raises nothing. The event comes last, so a
  // listener that sets the value again starts from a finished state.
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke(v);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = Snap(v);
  UpdateVisuals();
}

bool Scrollbar::Horizontal() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Scrollbar::Reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

const RectLayout* Scrollbar::Track() const {
  if (const RectLayout* h = handleRect.Get(); h && h->Owner().Parent())
    if (const RectLayout* t = FindLayout(*h->Owner().Parent())) return t;
  return FindLayout(Owner());
}

// The handle fills `size` of the track and only the rest is travel: 200 pixels at size 0.2 leave
// 160. A full-size handle gives 0, which callers must test before dividing.
float Scrollbar::TravelPixels() const {
  const RectLayout* track = Track();
  if (!track || !track->LaidOut()) return 0.0f;
  const glm::vec4 r = track->ScreenRect();
  return (Horizontal() ? r.z : r.w) * (1.0f - std::clamp(size, 0.0f, 1.0f));
}

// A screen delta (y down) as a value change.
float Scrollbar::AlongScreen(glm::vec2 screenDelta) const {
  const float travel = TravelPixels();
  if (travel <= 0.0f) return 0.0f;
  float d = Horizontal() ? screenDelta.x : -screenDelta.y;
  if (Reversed()) d = -d;
  return d / travel;
}

void Scrollbar::UpdateVisuals() {
  RectLayout* handle = handleRect.Get();
  if (!handle) return;
  const float s = std::clamp(size, 0.0f, 1.0f);
  float start = value_ * (1.0f - s);
  // Anchors count from the left or bottom, so a reversed bar mirrors the handle's start: value
  // 0.25 at size 0.2 starts at 0.2, reversed at 0.6.
  if (Reversed()) start = 1.0f - s - start;
  const int axis = Horizontal() ? 0 : 1;
  handle->anchorMin = {0.0f, 0.0f};
  handle->anchorMax = {1.0f, 1.0f};
  handle->anchorMin[axis] = start;
  handle->anchorMax[axis] = start + s;
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  dragStartValue_ = value_;
}

void Scrollbar::OnBeginDrag(PointerEventData&) {
  dragStartValue_ = value_;
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!IsInteractable()) return;
  // Measured from the press rather than the previous event; otherwise a stepped bar would round
  // each small movement away and never leave its step.
  SetValue(dragStartValue_ + AlongScreen(data.position - data.pressPosition));
}

void Scrollbar::OnMove(NavigationDirection d) {
  const bool along = Horizontal() ? (d == NavigationDirection::Left || d == NavigationDirection::Right)
                                  : (d == NavigationDirection::Up || d == NavigationDirection::Down);
  if (!along || !IsInteractable()) {
    Selectable::OnMove(d);
    return;
  }
  // The inequality acts as an exclusive or: a reversed bar swaps which key increases the value.
  const bool increase = (d == NavigationDirection::Right || d == NavigationDirection::Up) != Reversed();
  const float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
  SetValue(value_ + (increase ? step : -step));
}

std::string Scrollbar::Drag(glm::vec2 deltaPixels) {
  if (!IsActiveAndEnabled()) return "not active";
  if (!IsInteractable()) return "not interactable";
  if (UiSystem* ui = UiSystem::Current()) ui->Layout();
  if (TravelPixels() <= 0.0f) return "is not on screen";
  SetValue(value_ + AlongScreen({deltaPixels.x, -deltaPixels.y}));
  return {};
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnLateFrame() {
  Selectable::OnLateFrame();
  UpdateVisuals();
}

}  // namespace platform::ui
