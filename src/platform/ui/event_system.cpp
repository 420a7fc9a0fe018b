/*
 * Turns pointer input into press, click and drag calls on UI components, and moves a keyboard
 * focus between selectable widgets. A press looks up its handlers once and keeps them in a Pointer
 * record; later moves and the release go to those kept handlers, whatever lies under the pointer
 * by then. While a dispatch runs, dispatching_ is set and further pointer events are refused, so
 * pointers_ does not change under it. The focus half begins each step with RefreshScope, which
 * lays the UI out and picks the canvas rank that InFocusScope, SelectedUsable and StartWidget then
 * read.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/focus_role.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {
namespace {

constexpr std::size_t kMaxPointers = 16;

// The nearest component, from `start` up the hierarchy, that is live and implements T.
template <class T>
Component* FindHandler(SceneObject* start) {
  // The search climbs from the object that was hit, so a press on a label inside a button reaches
  // the button's handler on the parent. A null start (nothing was hit) gives nullptr.
  for (SceneObject* o = start; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && !c->DestroyPending() && dynamic_cast<T*>(c.get())) return c.get();
  return nullptr;
}

// A component with just one of the three drag interfaces is enough to take the gesture; Send later
// skips the calls it does not implement.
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
  // Looked up again at every send, because an earlier handler of the same gesture may have
  // destroyed or disabled this one.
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

// Every caller that gets true must set dispatching_ back to false when it is done. A refused event
// is dropped, not queued.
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
  // The size test has to come before Enter: the other way round, a press refused for a full list
  // would leave dispatching_ set and block every later pointer event.
  if (pointers_.size() >= kMaxPointers || !Enter()) return;
  // The list never grows past kMaxPointers, so after this one reservation push_back no longer
  // moves the records.
  if (pointers_.capacity() < kMaxPointers) pointers_.reserve(kMaxPointers);
  SceneObject* hit = ui_.Raycast(position).object;
  pointers_.push_back({});
  Pointer& p = pointers_.back();
  p.id = pointerId;
  p.data.pointerId = pointerId;
  p.data.position = p.data.pressPosition = position;
  p.data.hit = hit;
  // The handlers are looked up one by one and may sit on different objects: a button inside a
  // scroll view can take the click while the view takes the drag.
  p.down = FindHandler<IPointerDown>(hit);
  p.up = FindHandler<IPointerUp>(hit);
  p.click = FindHandler<IPointerClick>(hit);
  p.drag = FindDragHandler(hit);
  p.data.pressed = p.click ? &p.click->Owner() : nullptr;

  // Pressing elsewhere drops the focus; pressing a widget takes it (the widget does that itself).
  // A pointer ends keyboard mode: the focus is no longer drawn or kept.
  if (!FindHandler<Selectable>(hit)) selected_.Reset();
  keyboardMode_ = false;
  seatedByGame_ = false;
  // Sent after the focus was dropped above, so a widget that selects itself in its handler keeps
  // the focus.
  Send<IPointerDown>(p.down, [&](IPointerDown& h) { h.OnPointerDown(p.data); });
  dispatching_ = false;
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
  Pointer* p = Find(pointerId);
  if (!p || !Enter()) return;
  // Measured against the last position, so it must be taken before that is overwritten.
  p->data.delta = position - p->data.position;
  p->data.position = position;
  if (!p->data.dragging && p->drag) {
    const glm::vec2 moved = position - p->data.pressPosition;
    // Compares squares to spare the root. With a threshold of 10, a move of (6, 8) from the press
    // gives 36 + 64 = 100 and just starts the drag.
    if (glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
      p->data.dragging = true;
      // A drag taken by another object than the click handler (a scroll view around a button)
      // cancels the click.
      if (p->click.Get() != p->drag.Get()) {
        // With the click handler gone, End sends no click at the release.
        p->click.Reset();
        p->data.pressed.Reset();
      }
      Send<IBeginDrag>(p->drag, [&](IBeginDrag& h) { h.OnBeginDrag(p->data); });
    }
  }
  // The move that starts a drag also sends OnDrag, right after OnBeginDrag. Its delta is that last
  // step only, not the whole way from the press.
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

// The caller must have passed Enter. Handlers hear of the release first, then the click, then the
// end of the drag.
void EventSystem::End(Pointer& pointer, bool allowClick) {
  // Work on a copy: the handlers below may end up ending other pointers.
  Pointer p = pointer;
  // Taken out before any handler runs, so inside them IsPointerDown already answers false for this
  // pointer.
  std::erase_if(pointers_, [&](const Pointer& q) { return q.id == p.id; });
  SceneObject* hit = allowClick ? ui_.Raycast(p.data.position).object : nullptr;
  p.data.hit = hit;
  Send<IPointerUp>(p.up, [&](IPointerUp& h) { h.OnPointerUp(p.data); });
  // A click needs the release to lead to the same handler as the press: letting go over another
  // part of the same button counts, letting go beside it does not.
  if (allowClick && p.click && FindHandler<IPointerClick>(hit) == p.click.Get())
    Send<IPointerClick>(p.click, [&](IPointerClick& h) { h.OnPointerClick(p.data); });
  if (p.data.dragging) Send<IEndDrag>(p.drag, [&](IEndDrag& h) { h.OnEndDrag(p.data); });
}

void EventSystem::CancelPointers() {
  if (!Enter()) return;
  // End removes the record first and no press can enter meanwhile, so the list shrinks with each
  // turn and the loop ends.
  while (!pointers_.empty())
    End(pointers_.back(), false);
  dispatching_ = false;
}

namespace {

bool Within(const SceneObject* o, const SceneObject& root) {
  for (; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

// The scroll view whose content holds the widget, or nullptr.
ScrollRect* EnclosingScrollView(const Selectable& s) {
  // A widget on the scroll view's object but outside its content, such as a bar beside it, does
  // not scroll with it, so the search goes on outwards.
  for (const SceneObject* o = s.Owner().Parent(); o; o = o->Parent())
    if (ScrollRect* sr = o->GetComponent<ScrollRect>(); sr && sr->IsActiveAndEnabled())
      if (const RectLayout* content = sr->content.Get(); content && Within(&s.Owner(), content->Owner()))
        return sr;
  return nullptr;
}

}  // namespace

bool EventSystem::OnScreenAt(const SceneObject& target, glm::vec2 point) const {
  const glm::vec2 screen = ScreenSize();
  if (point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y) return false;
  // What a tap there would reach: the object itself or one of its parts.
  return Within(ui_.RaycastLaidOut(point).object, target);
}

bool EventSystem::Reachable(const Selectable& s) const {
  glm::vec2 c;
  if (!s.navigable || !s.IsActiveAndEnabled() || !s.ScreenCenter(c) || !s.IsInteractable()) return false;
  if (OnScreenAt(s.Owner(), c)) return true;
  // An item scrolled out of its list's view counts when the list itself is in reach: the focus
  // scrolls it into view when it lands there.
  const ScrollRect* list = EnclosingScrollView(s);
  // The visible window is the viewport where one is set, else the scroll view's own rectangle.
  const RectLayout* view =
      list ? (list->viewport ? list->viewport.Get() : FindLayout(list->Owner())) : nullptr;
  if (!view || !view->LaidOut()) return false;
  // x, y, width, height: {100, 50, 200, 80} has its centre at (200, 90).
  const glm::vec4 r = view->ScreenRect();
  return OnScreenAt(list->Owner(), {r.x + r.z * 0.5f, r.y + r.w * 0.5f});
}

void EventSystem::RevealSelected() {
  Selectable* s = selected_.Get();
  if (!s) return;
  if (ScrollRect* list = EnclosingScrollView(*s))
    if (const RectLayout* rl = FindLayout(s->Owner())) list->Reveal(*rl);
}

void EventSystem::RefreshScope() {
  // Must come first: the reach tests below read the rectangles that layout produces.
  ui_.Layout();
  scopeRank_ = -1;
  // The rank is compared before Reachable, which raycasts, so canvases that cannot raise the
  // result skip that work. If nothing is reachable the rank stays -1 and InFocusScope refuses
  // every widget.
  for (Selectable* s : Selectable::All())
    if (const int rank = ui_.CanvasRank(s->Owner()); rank > scopeRank_ && Reachable(*s)) scopeRank_ = rank;
}

bool EventSystem::InFocusScope(const Selectable& s) {
  return scopeRank_ >= 0 && ui_.CanvasRank(s.Owner()) == scopeRank_ && Reachable(s);
}

bool EventSystem::CanFocus(const Selectable& s) {
  RefreshScope();
  return InFocusScope(s);
}

Selectable* EventSystem::StartWidget() {
  Selectable* main = nullptr;
  Selectable* topLeft = nullptr;
  // Starts as true so that the first ordinary widget is taken at once, wherever it lies.
  bool topLeftIsBack = true;
  float best = std::numeric_limits<float>::max();
  for (Selectable* s : Selectable::All()) {
    if (!InFocusScope(*s)) continue;
    const FocusRole* role = s->Owner().GetComponent<FocusRole>();
    // Of several main buttons, the one enabled last: the newest pop-up's.
    if (role && role->mainButton) main = s;
    // Without a main button, the top-left widget; a back button only when there is nothing else,
    // so Enter on a fresh page never leaves it.
    const bool back = role && role->backButton;
    glm::vec2 c;
    // The result needs no check, since InFocusScope has just had a centre for this widget through
    // Reachable.
    s->ScreenCenter(c);
    // An ordinary widget beats a back button at any position. Between two of a kind the smaller x
    // + y wins: (100, 200) with 300 beats (400, 50) with 450.
    if ((topLeftIsBack && !back) || (back == topLeftIsBack && c.x + c.y < best)) {
      best = c.x + c.y;
      topLeft = s;
      topLeftIsBack = back;
    }
  }
  if (main) return main;
  // firstSelected ranks below a main button and counts only while it is in scope.
  Selectable* first = firstSelected.Get();
  return first && InFocusScope(*first) ? first : topLeft;
}

bool EventSystem::SelectedUsable() {
  Selectable* s = selected_.Get();
  return s && InFocusScope(*s);
}

void EventSystem::Seat(Selectable* s, bool byGame) {
  selected_ = s;
  // KeepFocus may move a focus marked this way again. Seating nothing clears the mark.
  seatedByGame_ = byGame && s;
  RevealSelected();
}

void EventSystem::Navigate(NavigationDirection direction) {
  keyboardMode_ = true;
  RefreshScope();
  if (!SelectedUsable()) {
    Seat(StartWidget(), false);
    return;
  }
  // From here on the focus is the player's choice, so KeepFocus leaves it where it is while it
  // stays usable.
  seatedByGame_ = false;
  selected_->OnMove(direction);
  RevealSelected();
}

void EventSystem::NavigateNext() {
  keyboardMode_ = true;
  RefreshScope();
  if (!SelectedUsable()) {
    Seat(StartWidget(), false);
    return;
  }
  // Reading order: rows from the top (centres within 8 pixels of each other share a row), then left to
  // right.
  auto before = [](glm::vec2 a, glm::vec2 b) { return a.y < b.y - 8.0f || (a.y <= b.y + 8.0f && a.x < b.x); };
  glm::vec2 from;
  selected_->ScreenCenter(from);
  Selectable* next = nullptr;
  Selectable* first = nullptr;
  glm::vec2 nextAt{0}, firstAt{0};
  for (Selectable* s : Selectable::All()) {
    glm::vec2 c;
    if (s == selected_.Get() || !InFocusScope(*s) || !s->ScreenCenter(c)) continue;
    if (!first || before(c, firstAt)) {
      first = s;
      firstAt = c;
    }
    // Keeps the earliest of the widgets that follow the current one, while `first` is the earliest
    // of all the others.
    if (before(from, c) && (!next || before(c, nextAt))) {
      next = s;
      nextAt = c;
    }
  }
  // Past the last widget this wraps round to `first`. With no other widget in scope both are null
  // and the focus stays.
  if (Selectable* pick = next ? next : first) Seat(pick, false);
}

void EventSystem::Submit() {
  keyboardMode_ = true;
  RefreshScope();
  if (!SelectedUsable()) Seat(StartWidget(), false);
  if (Selectable* s = selected_.Get()) s->OnSubmit();
}

void EventSystem::Cancel() {
  keyboardMode_ = true;
  RefreshScope();
  Selectable* back = nullptr;
  for (Selectable* s : Selectable::All())
    if (const FocusRole* role = s->Owner().GetComponent<FocusRole>();
        role && role->backButton && InFocusScope(*s))
      back = s;
  if (back) {
    // Pressed only after the loop, because the handler may open or close panels and so change the
    // set of widgets being walked.
    back->OnSubmit();
    return;
  }
  onCancel.Invoke();
}

void EventSystem::KeepFocus() {
  if (!keyboardMode_) return;
  RefreshScope();
  if (!SelectedUsable()) {
    Seat(StartWidget(), true);
    return;
  }
  if (!seatedByGame_) return;
  if (Selectable* start = StartWidget(); start && start != selected_.Get()) Seat(start, true);
}

// Calls the handlers directly, with no Pointer record, drag threshold or dispatching_ guard. Only
// the target's own components are asked, not its parents, and each of the three calls may go to a
// different one.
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
  data.pressPosition = data.position = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  data.hit = &target;
  data.dragging = true;
  if (begin) begin->OnBeginDrag(data);
  // The argument has y up and the screen has y down: (30, 20) becomes (30, -20).
  data.delta = {deltaPixels.x, -deltaPixels.y};
  data.position += data.delta;
  if (drag) drag->OnDrag(data);
  data.delta = {0.0f, 0.0f};
  if (end) end->OnEndDrag(data);
  return {};
}

void ForwardPointerEvents() {
  EventSystem* events = EventSystem::Current();
  if (!events) return;
  for (const input::PointerEvent& e : input::Input::PointerEvents()) {
    switch (e.phase) {
      case input::PointerPhase::Down:
        events->PointerDown(e.id, e.position);
        break;
      case input::PointerPhase::Move:
        events->PointerMove(e.id, e.position);
        break;
      case input::PointerPhase::Up:
        events->PointerUp(e.id, e.position);
        break;
    }
  }
}

}  // namespace platform::ui
