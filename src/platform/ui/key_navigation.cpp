/*
 * Each frame the two menu axes go through Advance, which keeps a hold timer per axis and yields at
 * most one step each. Step passes those steps to the EventSystem, vertical before horizontal, then
 * the button actions, and ends with KeepFocus.
 */
#include "platform/ui/key_navigation.h"

#include "platform/input/input.h"
#include "platform/input/input_settings.h"
#include "platform/ui/event_system.h"

namespace platform::ui {

using input::Action;
using input::Input;
using input::InputSettings;

int KeyNavigation::Advance(Held& held, float value, float seconds) {
  const int direction = value > kThreshold ? 1 : value < -kThreshold ? -1 : 0;
  // A press, a flip or a release all land here: the first two step at once, a release returns 0,
  // and the next repeat waits the longer first delay.
  if (direction != held.direction) {
    held = {direction, kFirstRepeat};
    return direction;
  }
  if (direction == 0) return 0;
  held.untilRepeat -= seconds;
  if (held.untilRepeat > 0) return 0;
  // Adding keeps the overshoot: a timer at -0.02 becomes 0.10, so the average repeat rate holds.
  held.untilRepeat += kRepeatEvery;
  if (held.untilRepeat <= 0) held.untilRepeat = kRepeatEvery;  // a long frame gives one step, not many
  return direction;
}

void KeyNavigation::Step(EventSystem& events, float unscaledSeconds) {
  if (!Input::Settings()) return;  // no input service: nothing to read
  const int x = Advance(horizontal_, Input::GetAxis(InputSettings::kMenuHorizontalAxis), unscaledSeconds);
  const int y = Advance(vertical_, Input::GetAxis(InputSettings::kMenuVerticalAxis), unscaledSeconds);
  if (y != 0) events.Navigate(y > 0 ? NavigationDirection::Up : NavigationDirection::Down);
  if (x != 0) events.Navigate(x > 0 ? NavigationDirection::Right : NavigationDirection::Left);
  if (Input::ActionPressed(Action::NextWidget)) events.NavigateNext();
  if (Input::ActionPressed(Action::Submit)) events.Submit();
  if (Input::ActionPressed(Action::Cancel)) events.Cancel();
  events.KeepFocus();
}

}  // namespace platform::ui
