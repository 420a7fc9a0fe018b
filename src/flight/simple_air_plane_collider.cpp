/*
 * Latches trigger contacts into a flag that the controller's HitSometing polls and clears.
 */
#include "flight/simple_air_plane_collider.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

#include "flight/simple_air_plane_controller.h"
#include "missions/check_points.h"
#include "missions/collectables.h"

namespace game {

void SimpleAirPlaneCollider::OnTriggerEnter(platform::Collider& other) {
  const platform::SceneObject& o = other.Owner();
  // Only components on the touched object itself are checked; a match keeps neighbouring sensors
  // from reporting each other as a crash.
  if (o.GetComponent<SimpleAirPlaneCollider>() || o.GetComponent<CheckPoints>() ||
      o.GetComponent<SimpleAirPlaneController>() || o.GetComponent<Collectables>())
    return;
  collideSometing = true;
}

}  // namespace game
