// The world's bodies: their settings, mode, filters and pose.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_overlap.h"
#include "platform/physics/collider.h"
#include "platform/physics/hierarchy_pose.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace platform::physics {

using detail::BodyRecord;
using detail::ColliderProxy;
using detail::HierarchyPose;
using detail::KindName;
using detail::LayerBit;
using detail::LayerMaskBits;
using detail::ObjectTag;
using detail::Pose;
using detail::Role;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Keeps Bullet's bodies in line with their Rigidbody components by comparing each component with
// the values last applied, held in its BodyRecord, and passing on the differences. SyncAll runs
// ApplySettings and then SyncBodyPose for each body; RebuildCompound calls ApplySettings again
// after the shapes change. Dirty flags carry work between the steps: a mode change or re-insertion
// marks gravity stale, and a later block applies it. Group and mask bits come from the attached
// solid colliders, and changing them means inserting the object into Bullet's world again.
std::string Number(float f) {
  std::string s = std::to_string(f);
  // "2.500000" becomes "2.5"; "3.000000" is cut to "3." and then loses its point.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// The order of the blocks matters: mode and mass come first, then membership in the world, then
// gravity and constraints, because the earlier blocks set the dirty flags that the later ones
// clear.
void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  float mass = rb.mass;
  // Written as a negation so that NaN fails it too. With -1 set and 2 last applied, the error is
  // logged once and 2 stays in use until a valid mass arrives.
  if (!(std::isfinite(mass) && mass > 0.0f)) {
    if (!b.massReported)
      log::Error(detail::Where(rb.Owner()) + ": Rigidbody: mass must be finite and greater than zero, got " +
                 Number(mass) + "; keeping " + Number(b.mass));
    b.massReported = true;
    mass = b.mass;
  } else {
    b.massReported = false;
  }
  const bool modeChanged = !b.settingsApplied || rb.isKinematic != b.kinematic;
  if (modeChanged || b.massDirty || mass != b.mass) {
    // A kinematic body turning dynamic starts at rest: its moves were code moving the transform,
    // which goes on moving it (a jet below landing speed keeps flying forward as it sinks); carrying
    // that speed as well would move it twice.
    const bool fromKinematic = modeChanged && b.settingsApplied && b.kinematic;
    // ApplyMode reads the mode and mass from the record, so both are stored before the call.
    b.kinematic = rb.isKinematic;
    b.mass = mass;
    b.massDirty = false;
    ApplyMode(b);
    if (fromKinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setInterpolationWorldTransform(body.getWorldTransform());
    }
    b.gravityDirty = true;
    b.constraintsDirty = true;
    if (modeChanged && b.inWorld) ReAdd(b);  // the pair filter depends on the mode
  }
  b.settingsApplied = true;
  // A dynamic body is simulated even without solids, but a kinematic one with none is kept out of
  // Bullet. This runs before the gravity block because insertion marks gravity dirty.
  SetInWorld(b, !b.kinematic || !b.solids.empty());
  if (b.gravityDirty || rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    b.gravityDirty = false;
    body.setGravity(b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    if (!b.kinematic) body.activate(true);
  }
  if (b.ccdDirty || rb.collisionDetectionMode != b.ccdMode) {
    b.ccdMode = rb.collisionDetectionMode;
    b.ccdDirty = false;
    // An inner radius of 0.5 gives a threshold of 0.25 and a sweep radius of 0.4. Without solids
    // the radius is 0, so the threshold is 0 and Step records no sweep start.
    const bool swept = b.ccdMode != CollisionDetectionMode::Discrete && b.innerRadius > 0.0f;
    // Sweep a sphere a little smaller than the body whenever it moves more than half its size.
    b.sweepThreshold = swept ? 0.5f * b.innerRadius : 0.0f;
    b.sweepRadius = swept ? 0.8f * b.innerRadius : 0.0f;
  }
  if (b.constraintsDirty || rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    b.constraintsDirty = false;
    // Bullet scales velocity changes by these factors per axis: freezing X and Z positions gives
    // (0, 1, 0), leaving only vertical motion.
    auto free = [&](std::uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::kFreezePositionX),
                                   free(RigidbodyConstraints::kFreezePositionY),
                                   free(RigidbodyConstraints::kFreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::kFreezeRotationX),
                                    free(RigidbodyConstraints::kFreezeRotationY),
                                    free(RigidbodyConstraints::kFreezeRotationZ)));
  }
}

void PhysicsWorld::Impl::ApplyMode(BodyRecord& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic body is not.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    // With no child shapes there is nothing to compute from; the inertia stays zero, which Bullet
    // treats as no turning response to torque.
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    body.updateInertiaTensor();
    // The state must be forced: the plain setter refuses to leave DISABLE_DEACTIVATION, so a
    // formerly kinematic body would never sleep.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
}

void PhysicsWorld::Impl::SetInWorld(BodyRecord& b, bool in) {
  if (in == b.inWorld) return;
  if (in) {
    // The body is not yet marked as in the world, so this only stores the bits that addRigidBody
    // uses below.
    UpdateBodyFilter(b);
    if (b.kinematic) {
      // Bullet derives a kinematic body's velocity from where it was: start from here.
      b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
      b.body->setLinearVelocity(ToBt(detail::LinearVelocity(b)));
      b.body->setAngularVelocity(ToBt(detail::AngularVelocity(b)));
    }
    dynamics->addRigidBody(b.body.get(), b.group, b.mask);
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    // Bullet gives a dynamic body the world's own gravity on insertion, so ApplySettings has to
    // write the component's choice again.
    b.gravityDirty = true;
  } else {
    // Neighbours are woken before the body goes, so that sleeping ones resting on it notice the
    // lost support.
    WakeAround(*b.body);
    dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
}

// Bullet copies group and mask into the broadphase proxy on insertion, so new bits take effect
// only by removing and adding the body.
void PhysicsWorld::Impl::ReAdd(BodyRecord& b) {
  dynamics->removeRigidBody(b.body.get());
  dynamics->addRigidBody(b.body.get(), b.group, b.mask);
  if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.gravityDirty = true;
}

void PhysicsWorld::Impl::ReAdd(ColliderProxy& p) {
  detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3&) {
    dynamics->removeCollisionObject(&o);
    dynamics->addCollisionObject(&o, p.group, p.mask);
  });
}

// A compound has one group and mask for all its children, so it gets their union: solids on layers
// 0 and 3 give group 1 | 8 = 9. The union may therefore admit pairs that a given child's layer
// would not.
void PhysicsWorld::Impl::UpdateBodyFilter(BodyRecord& b) {
  int group = 0, mask = 0;
  for (ColliderProxy* p : b.solids) {
    group |= p->group;
    mask |= p->mask;
  }
  if (b.solids.empty()) {
    const int layer = b.rb->Owner().Layer();
    group = layer >= 0 && layer < kLayerCount ? LayerBit(layer) : 1;
  }
  if (group == b.group && mask == b.mask) return;
  b.group = group;
  b.mask = mask;
  if (b.inWorld) ReAdd(b);
}

void PhysicsWorld::Impl::UpdateFilter(ColliderProxy& p) {
  p.layer = CheckedLayer(p);
  const int group = LayerBit(p.layer), mask = LayerMaskBits(p.layer);
  if (group == p.group && mask == p.mask) return;
  p.group = group;
  p.mask = mask;
  // Only static and trigger colliders own a Bullet object. A child's bits count through its body's
  // union instead, and for other roles storing them is enough.
  if (p.object)
    ReAdd(p);
  else if (p.role == Role::Child)
    UpdateBodyFilter(*p.body);
}

void PhysicsWorld::Impl::RefreshLayers() {
  layersRevision = Layers::Revision();
  for (auto& p : proxies)
    if (!p->parked && !p->dormant &&
        (p->role == Role::Static || p->role == Role::Trigger || p->role == Role::Child))
      UpdateFilter(*p);
  for (auto& b : bodies)
    UpdateBodyFilter(*b);
}

void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& b, float dt, bool stepping) {
  Rigidbody& rb = *b.rb;
  const HierarchyPose hp = detail::WalkPose(rb.Owner(), nullptr);
  // SyncColliders places triggers riding this body from the written pose only while this flag is
  // set; SyncAll clears it at the end.
  b.walked = hp.world.Finite();
  if (!b.walked) {
    if (!b.poseReported)
      log::Error(detail::Where(rb.Owner()) +
                 ": Rigidbody: position or rotation is not finite; the body stays where it was");
    b.poseReported = true;
    return;
  }
  b.poseReported = false;
  b.chain = hp.chain;
  btRigidBody& body = *b.body;
  const btTransform t = ToBt(hp.world);
  if (b.kinematic) {
    body.setWorldTransform(t);  // in Bullet's world, Bullet derives the velocity from it
    if (!b.inWorld && stepping) {
      // Outside Bullet's world nothing derives a velocity, so the last pose and the step length
      // are kept for it. On the first sync both poses are the same, which means no motion.
      b.previous = b.hasWritten ? b.written : hp.world;
      b.poseStep = dt;
    } else if (b.inWorld && !stepping) {
      dynamics->updateSingleAabb(&body);
    }
  } else if (!b.hasWritten || !hp.world.SamePlacement(b.written)) {
    // Code moved the transform of a dynamic body: teleport it, keeping its velocity.
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.activate(true);
    if (!stepping && b.inWorld) dynamics->updateSingleAabb(&body);
  }
  // Stored last, because the branches above still need the previous pose.
  b.written = hp.world;
  b.hasWritten = true;
}

}  // namespace platform::physics
