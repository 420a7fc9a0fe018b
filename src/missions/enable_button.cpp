/*
 * Looks for a Button on the object whose collider enters or leaves and sets its interactable flag
 * to match; colliders on objects without a Button are ignored. The latest event decides the flag.
 */
#include "missions/enable_button.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"

namespace game {

void EnableButton::OnTriggerEnter(platform::Collider& other) {
  auto* button = other.Owner().GetComponent<platform::ui::Button>();
  if (!button) return;
  platform::log::Info("Button_On");
  button->interactable = true;
}

void EnableButton::OnTriggerExit(platform::Collider& other) {
  auto* button = other.Owner().GetComponent<platform::ui::Button>();
  if (!button) return;
  platform::log::Info("Button_Off");
  button->interactable = false;
}

}  // namespace game
