#pragma once

namespace platform::ui {

class EventSystem;

// Turns the player's keys and pad buttons into focus moves, presses and backs: the menu axes
// (arrows, d-pad, left stick) step the focus, repeating while held; the NextWidget, Submit and
// Cancel actions of the input settings do the rest. The one place menus read keys and pads; it
// runs once a frame after the input service merged the frame's devices.
class KeyNavigation {
 public:
  static constexpr float kThreshold = 0.5f;     // axis travel that counts as a step
  static constexpr float kFirstRepeat = 0.4f;   // seconds held before the step repeats
  static constexpr float kRepeatEvery = 0.12f;  // seconds between repeated steps

  void Step(EventSystem& events, float unscaledSeconds);

 private:
  struct Held {
    int direction = 0;  // -1, 0 or +1
    float untilRepeat = 0;
  };
  // The step to take this frame on one axis: -1, 0 or +1.
  static int Advance(Held& held, float value, float seconds);

  Held horizontal_;
  Held vertical_;
};

}  // namespace platform::ui
