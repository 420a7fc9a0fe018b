/*
 * Answers ray casts and stops fast bodies at obstacles, both through Bullet's query calls with
 * callbacks that decide what counts. A ray passes two filters: RayMayHit rejects whole objects
 * from their broadphase proxy, then RayCallback checks the layer of the collider actually struck
 * and keeps the nearest. Raycast turns the resulting fraction into distance, point and normal.
 * SweepFastBodies instead drags a sphere along the path a body has just covered and pulls the body
 * back to the first contact, so it needs sweepFrom to hold the path's start.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world_impl.h"

namespace platform::physics {

using detail::BodyRecord;
using detail::ColliderProxy;
using detail::ObjectTag;
using detail::Role;

namespace {

// Longest ray we cast: Bullet needs a finite end point.
constexpr float kMaxRayLength = 1.0e6f;

// Bit n of the mask stands for layer n: with layers 6 (binary 110), layer 2 gives 1 and layer 0
// gives 0. The layer must be 0 to 31, as a wider shift is undefined.
bool OnLayers(std::uint32_t layers, int layer) {
  return (layers >> layer) & 1u;
}

// Nearest hit on the wanted layers, skipping triggers unless asked and, for wheels, their own body.
// Compound bodies are filtered per child, as each child collider has its own layer.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(std::uint32_t layers, bool triggers, const BodyRecord* exclude)
      : layers_(layers), triggers_(triggers), exclude_(exclude) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return PhysicsWorld::Impl::RayMayHit(
        detail::TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layers_, triggers_,
        exclude_);
  }

  // Bullet reports hits nearer than m_closestHitFraction, so an accepted one overwrites the last
  // without a comparison. The returned fraction clips the rest of the search.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ObjectTag* tag = detail::TagOf(r.m_collisionObject);
    // For a compound, Bullet puts the child's index in m_triangleIndex; -1 means no shape
    // information came with the hit.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = tag ? detail::ColliderOf(*tag, child) : nullptr;
    // Returning the unchanged fraction ignores this child without shortening the ray, so a
    // collider behind it can still be hit.
    if (!p || !OnLayers(layers_, p->layer)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = p;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  ColliderProxy* hit = nullptr;
  btVector3 normal{0, 1, 0};

 private:
  std::uint32_t layers_;
  bool triggers_;
  const BodyRecord* exclude_;
};

// The first solid thing a moving body's swept sphere meets, by the body's own collision filter.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const BodyRecord& body, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), body_(body) {
    m_collisionFilterGroup = body.group;
    m_collisionFilterMask = body.mask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    const ObjectTag* tag = detail::TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // The sphere starts inside its own body, so without this test the sweep would stop at once.
    if (!tag || tag->body == &body_) return false;
    // Triggers don't block movement, so they must not stop the sweep.
    return !(tag->proxy && tag->proxy->role == Role::Trigger);
  }

 private:
  const BodyRecord& body_;
};

}  // namespace

bool PhysicsWorld::Impl::RayMayHit(const ObjectTag* tag, std::uint32_t layers, bool triggers,
                                   const BodyRecord* exclude) {
  if (!tag || (exclude && tag->body == exclude)) return false;
  if (tag->proxy && tag->proxy->dormant) return false;
  if (tag->proxy)
    return (triggers || tag->proxy->role != Role::Trigger) && OnLayers(layers, tag->proxy->layer);
  // A body's group can only be matched coarsely: one shared bit lets it through, and
  // addSingleResult then tests the struck child's own layer.
  return tag->body && (static_cast<std::uint32_t>(tag->body->group) & layers) != 0;
}

void PhysicsWorld::Impl::SweepFastBodies() {
  for (auto& bp : bodies) {
    BodyRecord& b = *bp;
    if (b.sweepThreshold <= 0.0f || b.kinematic || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    const btVector3 from = b.sweepFrom;
    const btVector3 to = body.getCenterOfMassPosition();
    // Squared lengths avoid a root: with a threshold of 0.5, a move of 0.4 gives 0.16 against 0.25
    // and is skipped, while a move of 2 gives 4 and is swept.
    if ((to - from).length2() <= b.sweepThreshold * b.sweepThreshold) continue;
    const btSphereShape sphere(b.sweepRadius);
    SweepCallback cb(b, from, to);
    const btQuaternion rotation = body.getWorldTransform().getRotation();
    dynamics->convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to), cb);
    if (!cb.hasHit()) continue;
    // Stop where the sweep met something; the next step's contact then takes the body's speed.
    btTransform stopped = body.getWorldTransform();
    // The fraction runs along the path: from x = 0 to x = 10 with a hit at 0.3, the centre is put
    // at x = 3. Rotation and velocity stay as they are.
    stopped.setOrigin(from.lerp(to, cb.m_closestHitFraction));
    body.setWorldTransform(stopped);
    // Bullet keeps a separate pose for interpolation; left alone, it would still hold the place
    // beyond the obstacle.
    body.setInterpolationWorldTransform(stopped);
    // The body was moved by hand, so its broadphase bounds must be refreshed or later queries
    // would look for it at the old place.
    dynamics->updateSingleAabb(&body);
  }
}

bool PhysicsWorld::Impl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 std::uint32_t layers, bool triggers, const BodyRecord* exclude,
                                 RaycastHit& hit) {
  // Writing the test as !(maxDistance > 0) also rejects NaN. Infinity passes and is cut to
  // kMaxRayLength below. Whenever this method returns false, hit is left untouched.
  if (!detail::Finite(origin) || !detail::Finite(direction) || !(maxDistance > 0.0f)) return false;
  const float length = glm::length(direction);
  // Finite components can still overflow to an infinite length, and a near-zero one gives no
  // usable direction.
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const glm::vec3 dir = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  RayCallback cb(layers, triggers, exclude);
  dynamics->rayTest(detail::ToBt(origin), detail::ToBt(origin + dir * reach), cb);
  if (!cb.hit) return false;
  // The direction was normalised, so distance is in world units: direction (0, 0, 2), maxDistance
  // 10 and fraction 0.25 give 2.5.
  const float distance = reach * cb.m_closestHitFraction;
  hit.distance = distance;
  hit.point = origin + dir * distance;
  const glm::vec3 n = detail::ToGlm(cb.normal);
  const float nl = glm::length(n);
  // A zero normal can't be normalised, so the surface is taken to face back along the ray.
  hit.normal = nl > 0.0f ? n / nl : -dir;
  hit.collider = cb.hit->collider;
  hit.rigidbody = cb.hit->body ? cb.hit->body->rb : nullptr;
  return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask layerMask, RaycastHit& hit, TriggerQuery triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) {
    static bool reported = false;
    if (!reported) log::Error("physics: ray cast with no physics world installed; nothing is hit");
    reported = true;
    return false;
  }
  return world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

}  // namespace platform::physics
