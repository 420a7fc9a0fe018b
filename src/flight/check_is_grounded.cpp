#include "flight/check_is_grounded.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"

#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"

namespace game {

using platform::physics::Physics;
using platform::physics::RaycastHit;

void CheckIsGrounded::OnStart() {
  thisController = Owner().GetComponentInParent<SimpleAirPlaneController>();
  if (UI_Manager::instance && UI_Manager::instance->altitudeSlider)
    UI_Manager::instance->altitudeSlider->maxValue = height;
}

void CheckIsGrounded::GroundTest() {
  SimpleAirPlaneController* controller = thisController.Get();
  if (!controller) {
    // A sensor without its jet has nothing to report to; say so once rather than every frame.
    if (!reported_)
      platform::log::Error("CheckIsGrounded on " + Owner().Path() + " has no controller above it");
    reported_ = true;
    return;
  }
  const glm::vec3 origin = GetTransform().Position();
  const glm::vec3 down{0.0f, -1.0f, 0.0f};
  RaycastHit hit;
  controller->touchedDown = Physics::Raycast(origin, down, touchDownHeight, groundLayer, hit);
  if (!Physics::Raycast(origin, down, height, groundLayer, hit)) return;
  currentAltitude = hit.distance;
  if (controller->jetShadow) controller->jetShadow->GetTransform().SetPosition(hit.point + shadowOfset);
  if (UI_Manager* hud = UI_Manager::instance.Get()) {
    if (hud->altitudeSlider) hud->altitudeSlider->SetValue(currentAltitude);
    if (hud->altitudeText) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(currentAltitude));
      // Only a changed reading touches the label, so a steady altitude costs no text work.
      if (hud->altitudeText->text != buffer) hud->altitudeText->text = buffer;
    }
  }
}

}  // namespace game
