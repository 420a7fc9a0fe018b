/*
 * Routes a tap and a console click through Press, which checks that the button may react and then
 * raises onClick.
 */
#include "platform/ui/button.h"

namespace platform::ui {

bool Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

std::string Button::Click() {
  if (!IsActiveAndEnabled()) return "not active";
  if (!Press()) return "not interactable";
  return {};
}

}  // namespace platform::ui
