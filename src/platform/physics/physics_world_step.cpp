// The step: syncing scene poses into Bullet, stepping, writing back, and delivering contacts.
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

bool DestroyPendingInTree(const SceneObject& o) {
  for (const SceneObject* s = &o; s; s = s->Parent())
    if (s->DestroyPending()) return true;
  return false;
}

// The world whose step is running, for Bullet's narrow-phase callback (steps run on the main thread).
PhysicsWorld::Impl* gStepping = nullptr;

}  // namespace

// Trigger boxes need only to know whether they overlap: answer that directly, without Bullet's
// contact manifold; every other pair goes through Bullet's narrow phase.
void detail::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const ObjectTag* ta = detail::TagOf(a);
  const ObjectTag* tb = detail::TagOf(b);
  if (gStepping && ta && tb && ta->proxy && tb->proxy &&
      (ta->proxy->role == Role::Trigger || tb->proxy->role == Role::Trigger) &&
      a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& boxA = *static_cast<const btBoxShape*>(a->getCollisionShape());
    const auto& boxB = *static_cast<const btBoxShape*>(b->getCollisionShape());
    if (dispatcher.needsCollision(a, b) &&
        detail::BoxesOverlap(a->getWorldTransform(), boxA.getHalfExtentsWithMargin(), b->getWorldTransform(),
                             boxB.getHalfExtentsWithMargin()))
      gStepping->contacts.Add(ta->proxy, tb->proxy);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::Impl::SyncColliders(bool stepping) {
  for (std::size_t i = 0; i < proxies.size(); ++i) {
    ColliderProxy& p = *proxies[i];
    if (p.parked) continue;
    if (p.needsResolve || p.role == Role::Unresolved) {
      p.needsResolve = pendingResolve = true;
      continue;
    }
    Collider& c = *p.collider;
    const ShapeDescription desc = DescriptionOf(c);
    const bool child = p.role == Role::Child;
    const SceneObject* bodyObject = p.body ? &p.body->rb->Owner() : nullptr;
    // A trigger riding a body is moved every step, from the body's pose and its place on the body.
    const bool rider = p.role == Role::Trigger && p.body;
    HierarchyPose hp;
    bool walked = false;
    if (p.role != Role::Refused && p.still.Matches(c.Owner(), bodyObject) && (!rider || p.body->walked)) {
      // Nothing on its chain moved (on its body): only its shape, trigger flag or layer can have changed.
      if (!desc.SameShape(p.desc) || (p.role != Role::Wheel && c.isTrigger != (p.role == Role::Trigger))) {
        p.needsResolve = pendingResolve = true;
        p.still.Clear();
        continue;
      }
      if (!rider) {
        if (p.role != Role::Wheel && c.Owner().Layer() != p.rawLayer) UpdateFilter(p);
        continue;
      }
      const Pose& on = p.body->written;
      hp.world = Pose{on.position + on.rotation * p.onBody.position, on.rotation * p.onBody.rotation,
                      p.onBody.scale};
    } else {
      walked = true;
      if (rider && p.body->walked && &c.Owner() == bodyObject) {
        hp.world = p.body->written;  // a sensor on its own body's object: that body was just walked
        hp.relative = Pose{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), hp.world.scale};
        hp.chain = p.body->chain;
      } else {
        hp = detail::WalkPose(c.Owner(), child || rider || p.role == Role::Wheel ? bodyObject : nullptr);
      }
      bool resolve =
          hp.chain != p.chain || !desc.SameShape(p.desc) || !detail::SameBits(hp.world.scale, p.builtScale);
      if (p.role == Role::Refused)
        resolve = resolve || (p.refusedForPose && hp.world.Finite());
      else if (p.role != Role::Wheel)
        resolve = resolve || c.isTrigger != (p.role == Role::Trigger);
      if (resolve) {
        p.needsResolve = pendingResolve = true;
        continue;
      }
      if (p.role == Role::Refused) continue;
      if (p.role == Role::Wheel) {
        if (hp.world.Finite()) p.still.Take(c.Owner());
        continue;
      }
    }
    if (c.Owner().Layer() != p.rawLayer) UpdateFilter(p);
    const Pose& pose = child ? hp.relative : hp.world;
    // Remembered once placed: a rider's place on its body, and what moves nothing unless it moves.
    const auto remember = [&] {
      if (!walked) return;
      p.still.Take(c.Owner());
      if (rider) p.onBody = hp.relative;
    };
    if (pose.SamePlacement(p.pose)) {
      if (pose.Finite()) remember();
      continue;
    }
    if (!pose.Finite()) {
      if (!p.poseReported)
        log::Error(detail::Where(c.Owner()) + ": " + KindName(desc.kind) +
                   ": position or rotation is not finite; the collider stays where it was");
      p.poseReported = true;
      p.still.Clear();
      continue;
    }
    p.poseReported = false;
    p.pose = pose;
    if (child) {
      BodyRecord& b = *p.body;
      b.compound->updateChildTransform(p.childIndex, ToBt(pose, p.built->offset), true);
      b.massDirty = true;
      b.body->activate(true);
      if (!stepping && b.inWorld) dynamics->updateSingleAabb(b.body.get());
    } else {
      detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3& offset) {
        if (!p.body) WakeAround(o);  // bodies resting on it at the old place
        o.setWorldTransform(ToBt(pose, offset));
        // Bullet refreshes the bounds of objects following a body during the step; ours it does not.
        if (!p.body || !stepping) dynamics->updateSingleAabb(&o);
        if (!p.body) WakeAround(o);
      });
    }
    remember();
  }
}

void PhysicsWorld::Impl::SyncAll(float dt, bool stepping) {
  PrebuildNewScenes();
  for (auto& b : bodies) {
    ApplySettings(*b);
    SyncBodyPose(*b, dt, stepping);
  }
  SyncColliders(stepping);
  ResolvePending();
  if (Layers::Revision() != layersRevision) RefreshLayers();
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    b.walked = false;
    if (stepping && !b.kinematic && b.inWorld && b.body->isActive()) {
      // Drag as a per-step factor, so it behaves the same at every step length.
      const float drag = std::isfinite(b.rb->drag) ? std::max(0.0f, b.rb->drag) : 0.0f;
      const float angularDrag = std::isfinite(b.rb->angularDrag) ? std::max(0.0f, b.rb->angularDrag) : 0.0f;
      if (drag > 0.0f) b.body->setLinearVelocity(b.body->getLinearVelocity() / (1.0f + drag * dt));
      if (angularDrag > 0.0f)
        b.body->setAngularVelocity(b.body->getAngularVelocity() / (1.0f + angularDrag * dt));
    }
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  SyncAll(dt, true);
  SimulateWheels(dt);
  for (auto& b : bodies)
    if (b->sweepThreshold > 0.0f) b->sweepFrom = b->body->getCenterOfMassPosition();
  contacts.BeginStep();
  gStepping = this;
  // One step of exactly dt: the frame loop's accumulator already fixed the step.
  dynamics->stepSimulation(dt, 0, dt);
  gStepping = nullptr;
  SweepFastBodies();
  WriteBack();
  ScanTriggers();
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
    btRigidBody& body = *b.body;
    const glm::vec3 position = ToGlm(body.getWorldTransform().getOrigin());
    const glm::quat rotation = ToGlm(body.getWorldTransform().getRotation());
    if (!detail::Finite(position) || !detail::Finite(rotation) ||
        !detail::Finite(ToGlm(body.getLinearVelocity()))) {
      if (!b.stateReported)
        log::Error(detail::Where(b.rb->Owner()) +
                   ": Rigidbody: the simulation gave a non-finite pose or velocity; the "
                   "body is put back and stopped");
      b.stateReported = true;
      body.setWorldTransform(ToBt(b.written));
      body.setInterpolationWorldTransform(ToBt(b.written));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    const float maxSpin = b.rb->maxAngularVelocity;
    const btVector3 spin = body.getAngularVelocity();
    if (maxSpin >= 0.0f && spin.length() > maxSpin) body.setAngularVelocity(spin * (maxSpin / spin.length()));
    Transform& t = b.rb->Owner().GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    b.written = detail::WalkPose(b.rb->Owner(), nullptr).world;
  }
}

void PhysicsWorld::Impl::ScanTriggers() {
  // Adds to the pairs the narrow-phase callback found during the step.
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjectTag* a = detail::TagOf(m->getBody0());
    const ObjectTag* b = detail::TagOf(m->getBody1());
    if (!a || !b) continue;
    const bool triggerA = a->proxy && a->proxy->role == Role::Trigger;
    const bool triggerB = b->proxy && b->proxy->role == Role::Trigger;
    if (!triggerA && !triggerB) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() >= 0.0f) continue;
      ColliderProxy* pa = detail::ColliderOf(*a, pt.m_index0);
      ColliderProxy* pb = detail::ColliderOf(*b, pt.m_index1);
      if (!pa || !pb || pa == pb || !Layers::Collide(pa->layer, pb->layer)) continue;
      contacts.Add(pa, pb);
      if (a->proxy && b->proxy) break;  // two single colliders: one point says it all
    }
  }
  contacts.EndStep();
}

// Delivery of the step's contact events.

Collider* PhysicsWorld::Impl::LiveCollider(ObjectId id, std::uint64_t serial) const {
  Object* object = Object::Resolve(id);
  if (!object) return nullptr;
  auto* c = static_cast<Collider*>(static_cast<Component*>(object));
  const ColliderProxy* p = ProxyOf(*c);
  if (!p || p->serial != serial || !c->IsActiveAndEnabled() || c->DestroyPending()) return nullptr;
  if (DestroyPendingInTree(c->Owner())) return nullptr;
  return c;
}

void PhysicsWorld::Impl::Deliver() {
  auto& pending = contacts.Pending();
  if (isDelivering || pending.empty()) return;
  isDelivering = true;
  std::swap(delivering, pending);
  for (std::size_t i = 0; i < delivering.size(); ++i)
    Dispatch(delivering[i]);
  delivering.clear();
  isDelivering = false;
}

void PhysicsWorld::Impl::Dispatch(const detail::ContactEvent& e) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = LiveCollider(side == 0 ? e.a : e.b, side == 0 ? e.serialA : e.serialB);
    Collider* other = LiveCollider(side == 0 ? e.b : e.a, side == 0 ? e.serialB : e.serialA);
    if (!self || !other) return;
    SceneObject& owner = self->Owner();
    // Index loop: a listener may add components to this object.
    for (std::size_t i = 0; i < owner.Components().size(); ++i) {
      Component& listener = *owner.Components()[i];
      if (!listener.IsActiveAndEnabled() || listener.DestroyPending()) continue;
      if (e.enter)
        ComponentAccess::TriggerEnter(listener, *other);
      else
        ComponentAccess::TriggerExit(listener, *other);
      // A listener that removed either collider ends this contact's delivery.
      if (!LiveCollider(e.a, e.serialA) || !LiveCollider(e.b, e.serialB)) return;
    }
  }
}

}  // namespace platform::physics
