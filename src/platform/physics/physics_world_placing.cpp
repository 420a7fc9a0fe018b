// Placing colliders: which body a collider joins, and rebuilding a body's compound shape.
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

// Decides what each collider is in the simulation (a static object, a trigger, a child of a body's
// compound, a wheel, or refused) and builds or tears down the Bullet side to match. Resolve picks
// the role and, unless the present placement still holds, runs Detach and then Attach. Child
// shapes are not inserted on the spot: Attach and Detach mark the body's compound dirty, and
// RebuildCompound refills it once the pending colliders are done. Both also raise pendingResolve,
// so the loop makes another pass until nothing raises it.
void PhysicsWorld::Impl::ResolvePending() {
  while (pendingResolve) {
    pendingResolve = false;
    for (std::size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i]->needsResolve && !proxies[i]->parked) Resolve(*proxies[i]);
    for (auto& b : bodies)
      if (b->compoundDirty) RebuildCompound(*b);
  }
}

// Compares what the collider should be now with what was built, and rebuilds only on a difference.
// A dormant collider that still matches is revived instead.
void PhysicsWorld::Impl::Resolve(ColliderProxy& p) {
  p.needsResolve = false;
  p.still.Clear();
  Collider& c = *p.collider;
  const ShapeDescription desc = DescriptionOf(c);
  const bool fixedShape = desc.kind == ShapeKind::Mesh || desc.kind == ShapeKind::Heightfield;
  // Meshes and heightfields do not join a body: a non-trigger mesh below a Rigidbody becomes
  // Static.
  BodyRecord* body = fixedShape ? nullptr : FindBody(c);
  // The first match wins: a wheel stays a wheel even with isTrigger set, and a trigger under a
  // body is not part of its solid shape.
  const Role want = desc.kind == ShapeKind::Wheel ? Role::Wheel
                    : c.isTrigger                 ? Role::Trigger
                    : body                        ? Role::Child
                                                  : Role::Static;
  const HierarchyPose hp = detail::WalkPose(c.Owner(), body ? &body->rb->Owner() : nullptr);
  // Re-parenting lands here too: an object that moved with it is placed afresh, not left behind.
  const Pose& pose = want == Role::Child ? hp.relative : hp.world;
  // Attach stores no pose for a wheel, and Revive is handed the new one, so neither needs the old
  // pose to match.
  const bool samePlace = p.role == Role::Wheel || p.dormant || pose.SamePlacement(p.pose);
  if (p.role == want && p.body == body && desc.SameShape(p.desc) &&
      detail::SameBits(hp.world.scale, p.builtScale) && (!p.dormant || hp.world.Finite()) && samePlace) {
    p.chain = hp.chain;
    if (p.dormant) Revive(p, hp);
    return;
  }
  Detach(p);
  Attach(p, body, want, desc, hp);
}

void PhysicsWorld::Impl::Attach(ColliderProxy& p, BodyRecord* body, Role role, const ShapeDescription& desc,
                                const HierarchyPose& hp) {
  Collider& c = *p.collider;
  p.desc = desc;
  // Stored before any refusal, because SyncColliders compares shape, scale and chain with these to
  // decide when a refused collider is worth another try.
  p.builtScale = hp.world.scale;
  p.chain = hp.chain;
  p.layer = CheckedLayer(p);
  p.group = LayerBit(p.layer);
  p.mask = LayerMaskBits(p.layer);
  // Wheels get no Bullet object or shape here, only a place in the wheel list and, if there is
  // one, on the body.
  if (role == Role::Wheel) {
    p.role = Role::Wheel;
    p.body = body;
    p.serial = nextSerial++;
    wheels.push_back(&p);
    if (body) body->attached.push_back(&p);
    return;
  }

  auto built = std::make_unique<detail::BuiltShape>();
  std::string error = detail::BuildShape(desc, hp.world.scale, *built);
  const Pose& pose = role == Role::Child ? hp.relative : hp.world;
  // Set only when the shape itself was fine, so that SyncColliders retries as soon as the pose
  // becomes finite.
  p.refusedForPose = error.empty() && !pose.Finite();
  if (p.refusedForPose) error = "its position or rotation is not finite";
  if (!error.empty()) {
    // The same shape at the same scale is reported once, however often it is retried.
    const bool repeat = p.refusalReported && desc.SameShape(p.refusedShape) &&
                        detail::SameBits(hp.world.scale, p.refusedScale);
    if (!repeat)
      log::Error(detail::Where(c.Owner()) + ": " + KindName(desc.kind) + ": " + error +
                 "; the collider is left out of physics");
    p.refusalReported = true;
    p.refusedShape = desc;
    p.refusedScale = hp.world.scale;
    p.role = Role::Refused;
    return;
  }
  p.refusalReported = false;
  p.built = std::move(built);
  // Each attachment gets a new serial, which lets LiveCollider drop contact events queued for an
  // earlier one.
  p.serial = nextSerial++;
  p.body = body;
  p.pose = pose;
  if (body) body->attached.push_back(&p);
  if (role == Role::Child) {
    p.role = Role::Child;
    body->solids.push_back(&p);
    body->compoundDirty = true;
    pendingResolve = true;
    return;
  }

  p.role = role;
  // Bullet objects keep a raw pointer to this tag, so the proxy must stay at its address while
  // they exist.
  p.tag = ObjectTag{body, &p};
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.built->shape.get());
  p.tileObjects.clear();
  for (detail::BuiltTile& tile : p.built->tiles) {
    p.tileObjects.push_back(std::make_unique<btCollisionObject>());
    p.tileObjects.back()->setCollisionShape(tile.shape.get());
  }
  // An object on a body moves with it, so it is flagged kinematic rather than static.
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (role == Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3& offset) {
    o.setWorldTransform(ToBt(pose, offset));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserPointer(&p.tag);
    o.setCollisionFlags(flags);
    // Objects that follow a body are moved every step; static ones rest until we move them.
    o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics->addCollisionObject(&o, p.group, p.mask);
    WakeAround(o);
  });
}

// Undoes Attach for any role and leaves the proxy Unresolved and without a body, ready to be
// attached again.
void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
  contacts.Forget(&p);
  p.still.Clear();
  switch (p.role) {
    case Role::Static:
    case Role::Trigger:
      detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3&) {
        if (!p.dormant) WakeAround(o);
        // Bullet holds raw pointers to these objects, so they leave the world before they are
        // destroyed below.
        dynamics->removeCollisionObject(&o);
      });
      p.object.reset();
      p.tileObjects.clear();
      break;
    case Role::Child:
      if (p.body && p.built) {
        if (p.body->inWorld) WakeAround(*p.body->body);
        // The compound also points at the shape without owning it, so the child goes before the
        // shape is freed by the reset of built.
        p.body->compound->removeChildShape(p.built->shape.get());
        std::erase(p.body->solids, &p);
        p.body->compoundDirty = true;
        pendingResolve = true;
      }
      break;
    case Role::Wheel:
      std::erase(wheels, &p);
      break;
    case Role::Unresolved:
    case Role::Refused:
      break;
  }
  if (p.body) std::erase(p.body->attached, &p);
  p.built.reset();
  p.dormant = false;
  p.body = nullptr;
  p.childIndex = -1;
  p.role = Role::Unresolved;
  // Serials start at 1, so 0 matches no event recorded for an attached collider.
  p.serial = 0;
}

// Refills the compound from the body's solids, then refreshes what depends on them: filter bits,
// cached pairs, bounds, inertia and sweep sizes.
void PhysicsWorld::Impl::RebuildCompound(BodyRecord& b) {
  b.compoundDirty = false;
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  float inner = 0.0f;
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    ColliderProxy& p = *b.solids[i];
    // Child index and position in solids must agree, since SyncColliders moves a child by this
    // index.
    p.childIndex = static_cast<int>(i);
    compound.addChildShape(ToBt(p.pose, p.built->offset), p.built->shape.get());
    // The smallest radius wins: 0.5 and 0.2 give 0.2. The first solid seeds it, as a minimum with
    // the initial 0 would stay 0.
    inner = i == 0 ? p.built->innerRadius : std::min(inner, p.built->innerRadius);
  }
  b.innerRadius = inner;
  b.massDirty = true;
  b.ccdDirty = true;
  UpdateBodyFilter(b);
  if (b.inWorld && b.body->getBroadphaseHandle()) {
    // Contacts cached against the old children refer to them by index: let Bullet start afresh.
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                               dispatcher.get());
    dynamics->updateSingleAabb(b.body.get());
  }
  b.body->activate(true);
  // Comes last to use the dirty flags set above; it also adds or removes a kinematic body that has
  // just gained its first solid or lost its last.
  ApplySettings(b);
}

}  // namespace platform::physics
