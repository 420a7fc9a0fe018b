#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::physics {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

// How a dynamic body avoids passing through thin geometry at speed. Every mode but Discrete sweeps a
// sphere a little smaller than its smallest collider along its centre of mass's motion each step and
// stops it where that meets something; kinematic bodies are never swept (they go where they are put).
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative, ContinuousDynamic };

// Bits of Rigidbody::constraints: axes a dynamic body may not move along or turn about.
struct RigidbodyConstraints {
  static constexpr std::uint32_t kNone = 0;
  static constexpr std::uint32_t kFreezePositionX = 1u << 0;
  static constexpr std::uint32_t kFreezePositionY = 1u << 1;
  static constexpr std::uint32_t kFreezePositionZ = 1u << 2;
  static constexpr std::uint32_t kFreezeRotationX = 1u << 3;
  static constexpr std::uint32_t kFreezeRotationY = 1u << 4;
  static constexpr std::uint32_t kFreezeRotationZ = 1u << 5;
  static constexpr std::uint32_t kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
  static constexpr std::uint32_t kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
};

// Makes its object (and the colliders on it and below it) a moving body. Kinematic: the body follows
// its transform, which code moves; it pushes dynamic bodies and reports triggers. Dynamic: gravity,
// forces and collisions move it and the physics world writes its pose to the transform after every
// step; code that moves the transform teleports it, keeping its velocity. A kinematic body made
// dynamic starts from rest (code was moving it, and goes on doing so). The centre of mass is the
// object's origin. Every field may change at any time and takes effect at the next physics step (or
// at once, for the velocity and force calls below).
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1.0f;          // kg, > 0
  float drag = 0.0f;          // 1/s, linear velocity damping
  float angularDrag = 0.05f;  // 1/s, angular velocity damping
  bool useGravity = true;
  bool isKinematic = false;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  std::uint32_t constraints = RigidbodyConstraints::kNone;  // RigidbodyConstraints bits
  // rad/s; the spin a dynamic body keeps after each step is cut down to this. Unlimited by default.
  float maxAngularVelocity = std::numeric_limits<float>::infinity();

  // m/s, world space. A kinematic body reports the velocity of its last move.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& metresPerSecond);
  // rad/s, world space.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);
  // Force in newtons for the next step (dynamic bodies only), at the centre of mass or at a world point.
  void AddForce(const glm::vec3& newtons);
  void AddForceAtPosition(const glm::vec3& newtons, const glm::vec3& worldPoint);
  // Force of a blast at `worldOrigin` for the next step: `newtons` at the origin falling linearly to
  // nothing at `radius` metres, pushing the centre of mass away from the origin moved down by
  // `upwardsModifier` metres (a positive value lifts the body). Nothing beyond the radius.
  void AddExplosionForce(float newtons, const glm::vec3& worldOrigin, float radius,
                         float upwardsModifier = 0.0f);
  // Instant change of momentum in N·s at the centre of mass.
  void AddImpulse(const glm::vec3& newtonSeconds);

  // A dynamic body at rest stops simulating until something touches or moves it.
  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Applies changed fields at once, so a body made dynamic this step takes forces right away.
  void ApplyNow();
  detail::BodyRecord* record_ = nullptr;
  // Kept while the body is out of the physics world, applied when it joins.
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace platform::physics
