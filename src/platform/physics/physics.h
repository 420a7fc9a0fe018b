#pragma once

#include <glm/glm.hpp>

#include "platform/physics/layers.h"

namespace platform {
class Collider;
}

namespace platform::physics {

class Rigidbody;

// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

// The nearest hit of a ray (valid until the end of the frame).
struct RaycastHit {
  glm::vec3 point{0.0f};   // world, metres
  glm::vec3 normal{0.0f};  // world, unit, facing the ray's origin
  float distance = 0.0f;   // metres from the origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, nullptr for a static collider
};

// Scene queries against the current physics world.
class Physics {
 public:
  // Casts a ray from `origin` along `direction` (any length but zero) up to `maxDistance` metres,
  // against colliders on the layers of `layerMask`. Fills `hit` with the nearest one and returns true,
  // or returns false (leaving `hit` untouched) when nothing is hit, the input is not finite, or no
  // physics world is installed. The collision matrix plays no part. Colliders are seen where the last
  // physics step left them; colliders enabled since then are seen where they are now.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, RaycastHit& hit, TriggerQuery triggers = TriggerQuery::Ignore);
};

}  // namespace platform::physics
