#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class UiSystem;

// The UI's input: pointer presses, moves and releases (mouse and touch, each pointer by its id, in
// screen pixels from the top left, y down) turned into press, click and drag events on the widget
// under the pointer; and focus navigation for keyboard and gamepad. One per world, owned by the
// UiSystem; the input service forwards device events to it. Main thread, between frames.
class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui) : ui_(ui) {}

  // The event system of the current UiSystem, or nullptr.
  static EventSystem* Current();

  void PointerDown(int pointerId, glm::vec2 position);
  void PointerMove(int pointerId, glm::vec2 position);
  void PointerUp(int pointerId, glm::vec2 position);
  // Ends every gesture without clicks (app paused, window lost focus).
  void CancelPointers();

  // Keyboard and gamepad: move the focus (or adjust the selected slider), press the selected widget,
  // go back.
  void Navigate(NavigationDirection direction);
  void Submit();
  void Cancel();

  Selectable* Selected() const { return selected_.Get(); }
  void SetSelected(Selectable* selectable) { selected_ = selectable; }
  Ref<Selectable> firstSelected;  // what the first navigation selects; empty: the top-left widget

  bool IsPointerDown(int pointerId) const;
  bool AnyPointerDown() const { return !pointers_.empty(); }
  // The object the UI would hit at a screen point (so game input can ignore touches on widgets).
  SceneObject* ObjectUnder(glm::vec2 position);

  float dragThreshold = 10.0f;  // pixels a pressed pointer moves before a drag begins

  // Raised by each Cancel (the back key or button), on the main thread at the input step. Listeners
  // may do anything but call Cancel again.
  Event<> onCancel;

 private:
  struct Pointer {
    int id = 0;
    PointerEventData data;
    Ref<Component> down;  // handlers found at the press
    Ref<Component> up;
    Ref<Component> click;  // cleared when a drag elsewhere takes the gesture
    Ref<Component> drag;
  };
  Pointer* Find(int pointerId);
  void End(Pointer& p, bool allowClick);
  bool Enter();

  UiSystem& ui_;
  std::vector<Pointer> pointers_;
  Ref<Selectable> selected_;
  bool dispatching_ = false;
};

// One whole drag gesture on `target`'s own drag handlers (begin, drag by `deltaPixels` with +y up,
// end), pressed at its rectangle's centre: the console's `drag` for widgets that take drags.
// Returns an empty string, or why it could not.
std::string DragGesture(SceneObject& target, glm::vec2 deltaPixels);

}  // namespace platform::ui
