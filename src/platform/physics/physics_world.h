#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/shape_description.h"

namespace platform {
class Collider;
}

namespace platform::physics {

class Rigidbody;
class WheelCollider;
struct WheelHit;
namespace detail {
struct BodyRecord;
struct ColliderProxy;
}  // namespace detail

// Counts for tests and the stats overlay.
struct PhysicsCounts {
  int bodies = 0;        // enabled Rigidbody components
  int colliders = 0;     // enabled colliders in physics (broken ones excluded)
  int triggerPairs = 0;  // trigger overlaps at the end of the last step
};

// The physics service of one World, on Bullet. Each Step(seconds) runs exactly one simulation step:
// first it brings the simulation up to date with the components (bodies and colliders added, removed
// or changed, kinematic bodies and moved colliders follow their transforms, dynamic bodies whose
// transform code moved are teleported), then wheels, then the Bullet step, then dynamic bodies' poses
// go to their transforms and trigger overlaps are compared with the previous step's. DeliverContacts
// then raises OnTriggerExit, then OnTriggerEnter, once per collider pair and change, on every enabled
// component of both objects.
//
// Trigger callbacks run on the main thread, after the step, outside the simulation. A listener may
// create, destroy, enable or disable anything, and may cast rays; contacts of colliders that were
// removed (disabled, deactivated, destroyed, or re-attached to another body) are dropped without an
// exit. A listener must not destroy the PhysicsWorld.
class PhysicsWorld : public PhysicsService {
 public:
  // Creates the physics world and makes it `world`'s physics service and the current one. Components
  // already live in `world` join at once.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The usual way to set one up: owned by the caller, destroyed before or after its World.
  static std::unique_ptr<PhysicsWorld> Install(World& world);
  // The installed physics world, or nullptr.
  static PhysicsWorld* Current();

  void Step(float seconds) override;
  void DeliverContacts() override;

  // m/s², world space. Default (0, -9.81, 0).
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& metresPerSecondSquared);

  // Applies every pending component change and moves kinematic bodies and colliders to their
  // transforms now, as the next step would; for code that moves objects and casts rays in one frame.
  void SyncTransforms();

  // See Physics::Raycast.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
               RaycastHit& hit, TriggerQuery triggers);

  PhysicsCounts Counts() const;

  // The simulation's state (engine-internal, physics_world_impl.h).
  struct Impl;

 private:
  friend class platform::Collider;
  friend class Rigidbody;

  void AddCollider(Collider& collider);
  // A collider switched off, not destroyed: it leaves physics but keeps what was built for it.
  void ParkCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void JoinExisting(Scene& scene);
  void JoinExisting(SceneObject& object);

  // The simulation's slots in the components, which befriend this class.
  static detail::ColliderProxy*& ProxyOf(Collider& collider);
  static ShapeDescription DescriptionOf(const Collider& collider);
  static detail::BodyRecord*& RecordOf(Rigidbody& body);
  static void SetWheelContact(WheelCollider& wheel, bool grounded, const WheelHit& hit, float rpm,
                              float compression);

  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
