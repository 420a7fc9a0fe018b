#pragma once

#include "platform/core/component.h"
#include "platform/physics/shape_description.h"

namespace platform {

namespace physics {
class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderProxy;
}
}  // namespace physics

// Base of every collider: a shape on a scene object that takes part in physics while the component is
// enabled and its object active. The collider moves with the Rigidbody on its object or on its nearest
// ancestor; without one it is static. The object's layer decides what it collides with, and the
// object's scale applies to the shape.
class Collider : public Component {
 public:
  ~Collider() override;

  // Reports overlaps (OnTriggerEnter/OnTriggerExit on both objects) instead of colliding. A change
  // takes effect at the next physics step; the collider's current contacts end silently.
  bool isTrigger = false;

  // The body this collider moves with, or nullptr while it is static or not in physics.
  physics::Rigidbody* AttachedRigidbody() const;
  // False while the shape is broken (zero size, not finite, bad mesh data) and left out of physics.
  bool InPhysics() const;

 protected:
  Collider() = default;
  // The shape to build, read by the physics world every step.
  virtual physics::ShapeDescription Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics::PhysicsWorld;
  physics::detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace platform
