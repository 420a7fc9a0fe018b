/*
 * Gives the orbit camera its target, then its position, both on the transform and through
 * ForceCameraPosition. If either reference is unset, it logs an error and leaves the camera alone.
 */
#include "flight/initial_free_look_camera_position.h"

#include "platform/core/log.h"

namespace game {

void InitialFreeLookCameraPosition::OnStart() {
  if (!freeLookCamera || !desiredLookAtPosition) {
    platform::log::Error("InitialFreeLookCameraPosition on " + Owner().Path() +
                         ": the orbit camera or the desired look-at position is not set");
    return;
  }
  freeLookCamera->lookAt = desiredLookAtPosition;
  freeLookCamera->Owner().GetTransform().SetPosition(desiredCameraPosition);
  freeLookCamera->ForceCameraPosition(desiredCameraPosition);
}

}  // namespace game
