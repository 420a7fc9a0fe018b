#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/chain_snapshot.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_description.h"
#include "platform/physics/shape_factory.h"
#include "platform/physics/wheel_collider.h"

namespace platform {
class Collider;
}

// The physics world's records of bodies and colliders (engine-internal).
namespace platform::physics::detail {

struct BodyRecord;
struct ColliderProxy;

// How a collider takes part: not yet placed, a static object, a trigger object (static or following
// its body), a child shape of its body's compound, a wheel, or refused for a broken shape.
enum class Role : std::uint8_t { Unresolved, Static, Trigger, Child, Wheel, Refused };

// The user pointer of every Bullet collision object we add.
struct ObjectTag {
  BodyRecord* body = nullptr;      // the body of a compound, or the body a trigger follows
  ColliderProxy* proxy = nullptr;  // the collider of a standalone object; nullptr for a body's compound
};

struct ColliderProxy {
  Collider* collider = nullptr;
  ObjectId colliderId;
  std::uint64_t serial = 0;  // new for every placement, so stale contacts can be told apart
  Role role = Role::Unresolved;
  bool needsResolve = true;
  // The component is disabled or inactive: it takes no part in physics until it is enabled again.
  bool parked = false;
  // The Bullet object is kept in the world but switched off (no pairs, no rays), so that switching
  // the collider on again builds and allocates nothing.
  bool dormant = false;
  BodyRecord* body = nullptr;
  int childIndex = -1;
  std::unique_ptr<BuiltShape> built;
  std::unique_ptr<btCollisionObject> object;  // Static and Trigger roles
  // A heightfield's further tiles (built->tiles), each an object of its own placed like `object`.
  std::vector<std::unique_ptr<btCollisionObject>> tileObjects;
  ObjectTag tag;
  ShapeDescription desc;  // as last placed
  glm::vec3 builtScale{1.0f};
  Pose pose;  // world pose (standalone) or pose relative to the body (child)
  std::size_t chain = 0;
  // The chain as of the last placement of a static collider or a body's child shape: while it
  // matches, the collider has not moved (on its body).
  ChainSnapshot still;
  Pose onBody;       // a trigger riding a body: its pose relative to the body, as WalkPose gives it
  int layer = 0;     // the object's layer as used (0 when the object's is out of range)
  int rawLayer = 0;  // the object's layer as last seen
  int group = 0;
  int mask = 0;
  // Keeps a broken shape, pose or layer to one error line until it changes.
  bool refusalReported = false;
  ShapeDescription refusedShape;
  glm::vec3 refusedScale{1.0f};
  bool refusedForPose = false;
  bool poseReported = false;
  bool layerReported = false;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  ObjectTag tag;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> attached;  // every collider placed on this body
  std::vector<ColliderProxy*> solids;    // the compound's children, by child index
  bool inWorld = false;
  bool compoundDirty = false;
  bool settingsApplied = false;
  bool massDirty = true;
  // Settings as applied to Bullet.
  bool kinematic = false;
  bool gravity = true;
  bool gravityDirty = true;
  float mass = 1.0f;
  CollisionDetectionMode ccdMode = CollisionDetectionMode::Discrete;
  bool ccdDirty = true;
  std::uint32_t constraints = RigidbodyConstraints::kNone;
  bool constraintsDirty = true;
  int group = 0;
  int mask = 0;
  float innerRadius = 0.0f;
  // Swept collision: a sphere of sweepRadius follows the centre of mass whenever the body moves more
  // than sweepThreshold metres in a step (0: discrete).
  float sweepRadius = 0.0f;
  float sweepThreshold = 0.0f;
  btVector3 sweepFrom{0, 0, 0};
  // The pose last written to (or read from) the transform, to tell code moves from our own.
  Pose written;
  bool hasWritten = false;
  // A kinematic body outside Bullet's world gets no velocity from Bullet: it is worked out, when
  // asked, from the pose of the step before.
  Pose previous;
  float poseStep = 0.0f;
  // This step's walk of the body's object, shared with colliders on the same object.
  std::size_t chain = 0;
  bool walked = false;
  int groundedWheels = 0;
  // This step's box around all the body's wheel rays, and whether anything they may hit is inside.
  bool wheelBox = false;
  btVector3 wheelLo{0, 0, 0};
  btVector3 wheelHi{0, 0, 0};
  std::uint32_t wheelLayers = 0;
  bool wheelGround = true;
  // Velocities before the wheels push, so that each wheel takes its share of one correction.
  btVector3 wheelLinear{0, 0, 0};
  btVector3 wheelAngular{0, 0, 0};
  bool massReported = false;
  bool poseReported = false;
  bool stateReported = false;
};

// What one wheel found this step, between the ray pass and the force pass.
struct WheelProbe {
  bool grounded = false;
  glm::vec3 top{0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
  float compression = 0.0f;
  float reach = 0.0f;  // metres the ray goes down from `top`
  bool posed = false;  // the pose and sizes are usable, so the ray is cast
  WheelHit hit;
};

// Calls f(object, offset) for a standalone collider's Bullet object and each of its further tiles.
template <class F>
void ForEachPiece(ColliderProxy& p, F&& f) {
  if (!p.object) return;
  f(*p.object, p.built->offset);
  for (std::size_t i = 0; i < p.tileObjects.size(); ++i)
    f(*p.tileObjects[i], p.built->tiles[i].offset);
}

// m/s and rad/s in world space: Bullet's, or the last move's for a kinematic body outside its world.
inline glm::vec3 LinearVelocity(const BodyRecord& b) {
  if (!b.kinematic || b.inWorld) return ToGlm(b.body->getLinearVelocity());
  return b.poseStep > 0.0f ? (b.written.position - b.previous.position) / b.poseStep : glm::vec3(0.0f);
}
inline glm::vec3 AngularVelocity(const BodyRecord& b) {
  if (!b.kinematic || b.inWorld) return ToGlm(b.body->getAngularVelocity());
  if (!(b.poseStep > 0.0f)) return glm::vec3(0.0f);
  glm::quat turn = glm::normalize(b.written.rotation * glm::inverse(b.previous.rotation));
  if (turn.w < 0.0f) turn = -turn;
  const float angle = glm::angle(turn);
  return angle > 1e-7f ? glm::axis(turn) * (angle / b.poseStep) : glm::vec3(0.0f);
}

// The collider a contact or ray hit refers to: the standalone one, or the compound child `index`.
inline ColliderProxy* ColliderOf(const ObjectTag& tag, int index) {
  if (tag.proxy) return tag.proxy;
  if (!tag.body || index < 0 || static_cast<std::size_t>(index) >= tag.body->solids.size()) return nullptr;
  return tag.body->solids[static_cast<std::size_t>(index)];
}

inline const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

}  // namespace platform::physics::detail
