/*
 * Extends the base interactable query: a call from outside also raises the event matching the
 * answer, a nested one only answers.
 */
#include "menu/button_extended.h"

namespace game {

bool ButtonExtended::IsInteractable() const {
  const bool state = Button::IsInteractable();
  if (reporting_) return state;
  platform::ConfiguredEvent& report = state ? OnInteractable : OnNotInteractable;
  if (report.Empty()) return state;
  reporting_ = true;
  report.Invoke();
  reporting_ = false;
  return state;
}

}  // namespace game
