/*
 * Keeps enabled widgets in one shared list and searches it to move the focus by direction.
 * OnEnable and OnDisable maintain the list, while the selection itself lives in the EventSystem,
 * which Select and IsSelected go through. Presses set a flag that OnLateFrame combines with the
 * interactable and selected states to choose one tint.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {
namespace {

std::vector<Selectable*>& LiveSelectables() {
  static std::vector<Selectable*> live;
  return live;
}

// Screen directions: y grows downwards.
glm::vec2 DirectionVector(NavigationDirection d) {
  switch (d) {
    case NavigationDirection::Up:
      return {0.0f, -1.0f};
    case NavigationDirection::Down:
      return {0.0f, 1.0f};
    case NavigationDirection::Left:
      return {-1.0f, 0.0f};
    case NavigationDirection::Right:
      break;
  }
  return {1.0f, 0.0f};
}

}  // namespace

// Erasing again is harmless if OnDisable already did, and keeps a dangling pointer out of the list
// if it did not.
Selectable::~Selectable() {
  std::erase(LiveSelectables(), this);
}

const std::vector<Selectable*>& Selectable::All() {
  return LiveSelectables();
}

// Walks from the widget's own object to the root. Disabled groups are skipped, and a group that
// ignores its parents still has its own flag checked before the walk stops.
bool Selectable::GroupsAllowInteraction() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool Selectable::IsInteractable() const {
  return interactable && GroupsAllowInteraction();
}

bool Selectable::IsSelected() const {
  const EventSystem* es = EventSystem::Current();
  return es && es->Selected() == this;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::Current()) es->SetSelected(this);
}

bool Selectable::ScreenCenter(glm::vec2& out) const {
  const RectLayout* rl = FindLayout(Owner());
  if (!rl || !rl->LaidOut()) return false;
  const glm::vec4 r = rl->ScreenRect();
  // The rectangle is x, y, width, height: {100, 200, 80, 40} has its centre at (140, 220).
  out = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  return true;
}

Selectable* Selectable::FindSelectable(NavigationDirection direction) const {
  glm::vec2 from;
  if (!ScreenCenter(from)) return nullptr;
  const glm::vec2 dir = DirectionVector(direction);
  Selectable* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  EventSystem* events = EventSystem::Current();
  for (Selectable* s : LiveSelectables()) {
    if (s == this || !s->navigable || !s->IsActiveAndEnabled()) continue;
    glm::vec2 to;
    if (!s->ScreenCenter(to)) continue;
    const glm::vec2 offset = to - from;
    const float along = glm::dot(offset, dir);
    if (along <= 0.5f) continue;  // not ahead
    // Off-axis distance counts double, so the widget straight ahead beats a nearer diagonal one.
    const float across = std::abs(offset.x * dir.y - offset.y * dir.x);
    // A widget 100 pixels straight ahead costs 100, while one 60 ahead and 40 aside costs 140. On
    // equal cost the one enabled earlier wins.
    const float cost = along + 2.0f * across;
    // Only what the player could reach now: nothing under a pop-up or on a canvas behind it.
    if (cost < bestCost && s->IsInteractable() && (!events || events->InFocusScope(*s))) {
      bestCost = cost;
      best = s;
    }
  }
  return best;
}

void Selectable::OnMove(NavigationDirection direction) {
  if (Selectable* next = FindSelectable(direction)) next->Select();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  // A widget keys may not land on (the flight controls) does not keep the focus from a press either,
  // so Enter or Space later does not press it.
  if (navigable) Select();
}

// Clears without asking IsInteractable, so a widget that stops being interactable while held does
// not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
}

void Selectable::OnEnable() {
  LiveSelectables().push_back(this);
}

// Gives up everything shared: the list entry, the focus and the tint. The graphic may sit on
// another object that stays visible, so it is returned to white here.
void Selectable::OnDisable() {
  std::erase(LiveSelectables(), this);
  pressed_ = false;
  if (EventSystem* es = EventSystem::Current(); es && es->Selected() == this) es->SetSelected(nullptr);
  if (Graphic* g = targetGraphic ? targetGraphic.Get() : Owner().GetComponent<Graphic>())
    g->SetStateTint(glm::vec4(1.0f));
}

void Selectable::OnLateFrame() {
  if (transition != SelectionTransition::ColorTint) return;
  Graphic* g = targetGraphic ? targetGraphic.Get() : Owner().GetComponent<Graphic>();
  if (!g) return;
  // The order sets the priority: disabled beats pressed, and pressed beats selected, which matters
  // because a press usually selects too.
  glm::vec4 tint = normalColor;
  if (!IsInteractable())
    tint = disabledColor;
  else if (pressed_)
    tint = pressedColor;
  else if (IsSelected())
    tint = selectedColor;
  g->SetStateTint(tint);
}

}  // namespace platform::ui
