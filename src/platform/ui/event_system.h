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

  // Keyboard and gamepad (fed by KeyNavigation). Navigate moves the focus (or adjusts the selected
  // slider); the first step after the focus was lost only puts it on the start widget. Submit
  // presses the focused widget, or the start widget when none has the focus. Cancel presses the
  // back button (FocusRole) of the top-most panel or pop-up; when there is none it raises onCancel.
  // Each puts the event system in keyboard mode, where the focus is drawn and kept; a pointer press
  // leaves it.
  void Navigate(NavigationDirection direction);
  void NavigateNext();  // the next widget in reading order, round to the first
  void Submit();
  void Cancel();
  // Once a frame in keyboard mode: a focus that can no longer be reached (its panel closed, a pop-up
  // came over it) moves to the start widget of what is now on top, and a focus that was put there
  // by the game, not the player, follows to the main button once it arrives (panels slide in).
  void KeepFocus();

  // Whether navigation may land on `s` now: navigable, active, interactable, its centre on screen
  // and not covered by another widget (so a pop-up's backdrop keeps the panel behind it out of
  // reach), in the front-most canvas that has any such widget. An item of a scroll view counts
  // while the view is in reach, wherever it has scrolled to. Lays the UI out first.
  bool CanFocus(const Selectable& s);
  // The same, as of the last navigation step's layout (for the widgets' own navigation).
  bool InFocusScope(const Selectable& s);
  // Where the focus starts in what is on top: its main button, else its top-left widget.
  Selectable* StartWidget();
  bool KeyboardMode() const { return keyboardMode_; }
  // The focus highlight is drawn: keyboard mode with a selected widget.
  bool FocusVisible() const { return keyboardMode_ && selected_.Get(); }

  Selectable* Selected() const { return selected_.Get(); }
  void SetSelected(Selectable* selectable) { selected_ = selectable; }
  Ref<Selectable> firstSelected;  // what the first navigation selects; empty: the top-left widget

  bool IsPointerDown(int pointerId) const;
  bool AnyPointerDown() const { return !pointers_.empty(); }
  // The object the UI would hit at a screen point (so game input can ignore touches on widgets).
  SceneObject* ObjectUnder(glm::vec2 position);

  float dragThreshold = 10.0f;  // pixels a pressed pointer moves before a drag begins

  // Raised by a Cancel (the back key or button) that found no back button on screen, on the main
  // thread at the input step: a level pauses on it. Listeners may do anything but call Cancel again.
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
  // Lays out and finds the canvas rank that navigation keeps to (-1: nothing to focus).
  void RefreshScope();
  bool Reachable(const Selectable& s) const;  // the base rules of CanFocus, without the scope
  bool OnScreenAt(const SceneObject& target, glm::vec2 point) const;
  void RevealSelected();  // scrolls the focused widget into its list's view
  bool SelectedUsable();
  void Seat(Selectable* s, bool byGame);

  UiSystem& ui_;
  std::vector<Pointer> pointers_;
  Ref<Selectable> selected_;
  bool dispatching_ = false;
  bool keyboardMode_ = false;
  bool seatedByGame_ = false;
  int scopeRank_ = -1;
};

// Hands this frame's pointer presses, moves and releases from the input service to the current event
// system, in the order they came: the bridge from the devices to the UI, run in the world's Input stage
// after the input service. Does nothing while there is no UI.
void ForwardPointerEvents();

// One whole drag gesture on `target`'s own drag handlers (begin, drag by `deltaPixels` with +y up,
// end), pressed at its rectangle's centre: the console's `drag` for widgets that take drags.
// Returns an empty string, or why it could not.
std::string DragGesture(SceneObject& target, glm::vec2 deltaPixels);

}  // namespace platform::ui
