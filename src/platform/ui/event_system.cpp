/*
 * Turns pointer, navigation and submit input into calls on UI components. PointerDown raycasts and
 * keeps the handlers it finds for the whole gesture; PointerMove turns enough movement into a
 * drag, and PointerUp ends the gesture through End with up, click and end-drag calls. Enter sets
 * dispatching_ around pointer dispatch, so a handler that feeds another pointer event is refused.
 * Navigate and Submit act on the selection instead, without that guard.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {
namespace {

constexpr std::size_t kMaxPointers = 16;

// The nearest component, from `start` up the hierarchy, that is live and implements T.
template <class T>
Component* FindHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && !c->DestroyPending() && dynamic_cast<T*>(c.get())) return c.get();
  return nullptr;
}

Component* FindDragHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && !c->DestroyPending() &&
          (dynamic_cast<IBeginDrag*>(c.get()) || dynamic_cast<IDrag*>(c.get()) ||
           dynamic_cast<IEndDrag*>(c.get())))
        return c.get();
  return nullptr;
}

// Sends to a handler kept from an earlier event if it still lives.
template <class T, class Fn>
void Send(const Ref<Component>& target, Fn fn) {
  Component* c = target.Get();
  if (!c || !c->IsActiveAndEnabled()) return;
  if (T* t = dynamic_cast<T*>(c)) fn(*t);
}

}  // namespace

EventSystem::Pointer* EventSystem::Find(int pointerId) {
  for (Pointer& p : pointers_)
    if (p.id == pointerId) return &p;
  return nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
  return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointerId; });
}

// A true result must be paired with clearing dispatching_, or later pointer events are refused.
bool EventSystem::Enter() {
  if (dispatching_) {
    log::Error("ui: a pointer handler fed a pointer event; it is ignored");
    return false;
  }
  dispatching_ = true;
  return true;
}

SceneObject* EventSystem::ObjectUnder(glm::vec2 position) {
  return ui_.Raycast(position).object;
}

void EventSystem::PointerDown(int pointerId, glm::vec2 position) {
  if (Pointer* stale = Find(pointerId)) {
    // A press without a release before it: end the old gesture first, with no click.
    if (!Enter()) return;
    End(*stale, false);
    dispatching_ = false;
  }
  // Enter comes last: taken before the size test, a refused press would leave dispatching_ set.
  if (pointers_.size() >= kMaxPointers || !Enter()) return;
  if (pointers_.capacity() < kMaxPointers) pointers_.reserve(kMaxPointers);
  SceneObject* hit = ui_.Raycast(position).object;
  pointers_.push_back({});
  Pointer& p = pointers_.back();
  p.id = pointerId;
  p.data.pointerId = pointerId;
  p.data.position = p.data.pressPosition = position;
  p.data.hit = hit;
  p.down = FindHandler<IPointerDown>(hit);
  p.up = FindHandler<IPointerUp>(hit);
  p.click = FindHandler<IPointerClick>(hit);
  p.drag = FindDragHandler(hit);
  p.data.pressed = p.click ? &p.click->Owner() : nullptr;

  // Pressing elsewhere drops the focus; pressing a widget takes it (the widget does that itself).
  if (!FindHandler<Selectable>(hit)) selected_.Reset();
  // Focus is dropped before this call, so a widget that takes it in OnPointerDown keeps it.
  Send<IPointerDown>(p.down, [&](IPointerDown& h) { h.OnPointerDown(p.data); });
  dispatching_ = false;
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
  Pointer* p = Find(pointerId);
  if (!p || !Enter()) return;
  p->data.delta = position - p->data.position;
  p->data.position = position;
  if (!p->data.dragging && p->drag) {
    const glm::vec2 moved = position - p->data.pressPosition;
    // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
    // starts the drag.
    if (glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
      p->data.dragging = true;
      // A drag taken by another object than the click handler (a scroll view around a button)
      // cancels the click.
      if (p->click.Get() != p->drag.Get()) {
        p->click.Reset();
        p->data.pressed.Reset();
      }
      Send<IBeginDrag>(p->drag, [&](IBeginDrag& h) { h.OnBeginDrag(p->data); });
    }
  }
  // The move that crosses the threshold sends both OnBeginDrag and OnDrag.
  if (p->data.dragging) Send<IDrag>(p->drag, [&](IDrag& h) { h.OnDrag(p->data); });
  dispatching_ = false;
}

void EventSystem::PointerUp(int pointerId, glm::vec2 position) {
  Pointer* p = Find(pointerId);
  if (!p || !Enter()) return;
  p->data.delta = position - p->data.position;
  p->data.position = position;
  End(*p, true);
  dispatching_ = false;
}

// The caller must hold dispatching_. Handlers hear up, then click, then end of drag.
void EventSystem::End(Pointer& pointer, bool allowClick) {
  // Work on a copy: the handlers below may end up ending other pointers.
  Pointer p = pointer;
  // Removed before any handler runs, so IsPointerDown is already false inside them; `pointer`
  // refers into this vector and must not be used from here on.
  std::erase_if(pointers_, [&](const Pointer& q) { return q.id == p.id; });
  SceneObject* hit = allowClick ? ui_.Raycast(p.data.position).object : nullptr;
  p.data.hit = hit;
  Send<IPointerUp>(p.up, [&](IPointerUp& h) { h.OnPointerUp(p.data); });
  // The release counts as a click if its nearest click handler is the pressed one, so letting go
  // over another child of the same button still clicks.
  if (allowClick && p.click && FindHandler<IPointerClick>(hit) == p.click.Get())
    Send<IPointerClick>(p.click, [&](IPointerClick& h) { h.OnPointerClick(p.data); });
  if (p.data.dragging) Send<IEndDrag>(p.drag, [&](IEndDrag& h) { h.OnEndDrag(p.data); });
}

void EventSystem::CancelPointers() {
  if (!Enter()) return;
  // End removes the pointer it is given, which is what ends this loop.
  while (!pointers_.empty())
    End(pointers_.back(), false);
  dispatching_ = false;
}

void EventSystem::Navigate(NavigationDirection direction) {
  // Positions must be current before widgets are compared or asked to move.
  ui_.Layout();
  Selectable* current = selected_.Get();
  if (current && current->IsActiveAndEnabled()) {
    current->OnMove(direction);
    return;
  }
  // Nothing selected: start at firstSelected, else the top-left widget.
  Selectable* pick = firstSelected.Get();
  if (!pick || !pick->IsActiveAndEnabled() || !pick->IsInteractable()) {
    pick = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Selectable* s : Selectable::All()) {
      glm::vec2 c;
      if (!s->navigable || !s->IsActiveAndEnabled() || !s->ScreenCenter(c) || !s->IsInteractable()) continue;
      // The smallest x + y wins: (100, 50) with 150 beats (20, 200) with 220.
      if (c.x + c.y < best) {
        best = c.x + c.y;
        pick = s;
      }
    }
  }
  selected_ = pick;
}

void EventSystem::Submit() {
  Selectable* s = selected_.Get();
  if (s && s->IsActiveAndEnabled() && s->IsInteractable()) s->OnSubmit();
}

void EventSystem::Cancel() {
  onCancel.Invoke();
}

// Plays a whole drag on the target's own components, without the EventSystem or a search of its
// parents. Returns an empty string on success, else the reason.
std::string DragGesture(SceneObject& target, glm::vec2 deltaPixels) {
  IBeginDrag* begin = nullptr;
  IDrag* drag = nullptr;
  IEndDrag* end = nullptr;
  for (const auto& c : target.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (!begin) begin = dynamic_cast<IBeginDrag*>(c.get());
    if (!drag) drag = dynamic_cast<IDrag*>(c.get());
    if (!end) end = dynamic_cast<IEndDrag*>(c.get());
  }
  if (!begin && !drag && !end) return "takes no drags";
  if (UiSystem* ui = UiSystem::Current()) ui->Layout();
  const RectLayout* rl = FindLayout(target);
  if (!rl || !rl->LaidOut()) return "is not on screen";
  const glm::vec4 r = rl->ScreenRect();
  PointerEventData data;
  data.pointerId = -1;
  // The press is at the centre: a rectangle at (100, 200) of size 50 by 20 gives (125, 210).
  data.pressPosition = data.position = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  data.hit = &target;
  data.dragging = true;
  if (begin) begin->OnBeginDrag(data);
  // The caller's y points up and event positions count down, so (10, 30) becomes (10, -30).
  data.delta = {deltaPixels.x, -deltaPixels.y};
  data.position += data.delta;
  if (drag) drag->OnDrag(data);
  data.delta = {0.0f, 0.0f};
  if (end) end->OnEndDrag(data);
  return {};
}

}  // namespace platform::ui
