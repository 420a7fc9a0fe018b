#include "missions/collectables.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

#include "flight/simple_air_plane_collider.h"

namespace game {

void Collectables::OnTriggerEnter(platform::Collider& other) {
  // A jet with several crash sensors enters with each of them in the same step: take it once.
  if (setCheckPoint != CollectableType::Stars || Owner().DestroyPending() ||
      !other.Owner().GetComponent<SimpleAirPlaneCollider>())
    return;
  platform::log::Info("======== Flag Collected");
  platform::Destroy(Owner());
}

}  // namespace game
