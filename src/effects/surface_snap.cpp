/*
 * Finds the ground under an object with a ray and shifts the object vertically to its set height
 * above it, handing the hit back to the caller. A separate check logs a ground mask that includes
 * the object's own layer.
 */
#include "effects/surface_snap.h"

#include <limits>

#include "platform/core/log.h"

namespace game {

bool SnapToSurface(platform::SceneObject& object, float pivotOffset, float rayOffset,
                   platform::physics::LayerMask groundLayer, platform::physics::RaycastHit& hit) {
  constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
  platform::Transform& t = object.GetTransform();
  const glm::vec3 origin = t.Position() + kUp * rayOffset;
  if (!platform::physics::Physics::Raycast(origin, -kUp, std::numeric_limits<float>::infinity(), groundLayer,
                                           hit))
    return false;
  // The distance counts from the raised origin, so rayOffset comes off as well. A hit at 5 with
  // rayOffset 2 and pivotOffset 1 gives d = 2: the pivot drops from 3 m to 1 m. A negative d lifts
  // the object.
  const float d = hit.distance - pivotOffset - rayOffset;
  t.SetPosition(t.Position() - kUp * d);
  return true;
}

void WarnIfOwnLayerIsGround(const platform::SceneObject& object, platform::physics::LayerMask groundLayer,
                            const char* component) {
  if (groundLayer.Contains(object.Layer()))
    platform::log::Info(object.Name() + ": " + component +
                        ": warning: the object's own layer is a ground layer; the ray might hit the object "
                        "itself instead of the ground");
}

}  // namespace game
