/*
 * Couples engine objects to a Bullet world. Enabling a component only registers a record for it;
 * shapes and Bullet objects are built later, when pending work is resolved. A step copies settings
 * and transforms into Bullet, simulates, writes dynamic bodies back to their transforms and then
 * gathers trigger overlaps. These wait in a queue until delivery calls the listeners, so game code
 * never runs inside the simulation. Colliders and bodies point to their records and back, and each
 * side must be unlinked before either goes.
 */
#include "platform/physics/physics_world.h"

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
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace platform::physics {

using detail::BodyRecord;
using detail::ColliderProxy;
using detail::HierarchyPose;
using detail::ObjectTag;
using detail::Pose;
using detail::Role;
using detail::ToBt;
using detail::ToGlm;

namespace {

// The one installed world. The constructor sets it and the destructor clears it; the assert in the
// constructor keeps a second from being installed beside it.
PhysicsWorld* gCurrent = nullptr;

// Expects a layer from 0 to 31, which CheckedLayer ensures for colliders. Shifting an unsigned 1
// keeps layer 31 defined. Layer 3 gives 8.
int LayerBit(int layer) {
  return static_cast<int>(1u << layer);
}
int LayerMaskBits(int layer) {
  return static_cast<int>(Layers::CollisionMask(layer));
}

const char* KindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box:
      return "BoxCollider";
    case ShapeKind::Sphere:
      return "SphereCollider";
    case ShapeKind::Capsule:
      return "CapsuleCollider";
    case ShapeKind::Mesh:
      return "MeshCollider";
    case ShapeKind::Heightfield:
      return "HeightfieldCollider";
    case ShapeKind::Wheel:
      return "WheelCollider";
  }
  return "Collider";
}

// std::to_string writes six decimals. Trailing zeros go first, then a bare point: 2.500000 becomes
// 2.5 and 100.000000 becomes 100, since the point stops the stripping before the whole digits.
std::string Number(float f) {
  std::string s = std::to_string(f);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Climbs to the root because a pending destruction anywhere above the object takes the object with
// it.
bool DestroyPendingInTree(const SceneObject& o) {
  for (const SceneObject* s = &o; s; s = s->Parent())
    if (s->DestroyPending()) return true;
  return false;
}

// The world whose step is running, for Bullet's narrow-phase callback (steps run on the main thread).
PhysicsWorld::Impl* gStepping = nullptr;

// Trigger boxes need only to know whether they overlap: answer that directly, without Bullet's
// contact manifold; every other pair goes through Bullet's narrow phase.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const ObjectTag* ta = detail::TagOf(a);
  const ObjectTag* tb = detail::TagOf(b);
  // The shortcut needs a proxy on both tags, so both sides must be single colliders. A body's
  // compound carries a tag without a proxy and goes through Bullet, whose contact points tell
  // which child was touched.
  if (gStepping && ta && tb && ta->proxy && tb->proxy &&
      (ta->proxy->role == Role::Trigger || tb->proxy->role == Role::Trigger) &&
      a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& boxA = *static_cast<const btBoxShape*>(a->getCollisionShape());
    const auto& boxB = *static_cast<const btBoxShape*>(b->getCollisionShape());
    // needsCollision keeps Bullet's own checks in force on this path. The pair goes straight to
    // the tracker; as no manifold is made, ScanTriggers will not see it again. Boxes that do not
    // overlap also return here, with nothing recorded.
    if (dispatcher.needsCollision(a, b) &&
        detail::BoxesOverlap(a->getWorldTransform(), boxA.getHalfExtentsWithMargin(), b->getWorldTransform(),
                             boxB.getHalfExtentsWithMargin()))
      gStepping->contacts.Add(ta->proxy, tb->proxy);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Wakes every sleeping dynamic body whose bounds meet the query box.
struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    // upcast gives null for anything but a rigid body, so static colliders and triggers are passed
    // over.
    if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
      if (!body->isStaticOrKinematicObject() && !body->isActive()) body->activate(true);
    return true;
  }
};

// Offers every proxy whose bounds meet the query box as a pair with `self`; the pair cache's filter
// decides. A collider switched back on may rest among objects the broadphase no longer compares.
struct PairWithCallback : btBroadphaseAabbCallback {
  btBroadphaseProxy* self = nullptr;
  btOverlappingPairCache* pairs = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    if (proxy != self) pairs->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }
};

// Pair and manifold capacity made at start-up, so that play never grows Bullet's arrays.
constexpr int kReservedPairProxies = 72;  // 72 * 71 / 2 = 2556 pairs: the array grows to 4096
// Held all at once while the buffers are filled, so that the dispatcher's array really grows to
// this size.
constexpr int kReservedManifolds = 1024;

bool IsPrimitive(ShapeKind kind) {
  return kind == ShapeKind::Box || kind == ShapeKind::Sphere || kind == ShapeKind::Capsule;
}

// Looks for the component itself, whether or not it is switched on or registered. FindBody
// differs: it accepts only a body that has a record.
bool HasBodyComponent(const SceneObject& o) {
  for (const auto& comp : o.Components())
    if (dynamic_cast<const Rigidbody*>(comp.get())) return true;
  return false;
}

}  // namespace

// Decides whether two bounds that meet become a pair at all. The tag tells the kinds apart: a body
// has a body and no proxy, a static collider or trigger a proxy and no body, and a trigger riding
// a body has both. Each side's mask must accept the other's group, so the zeros of a parked
// collider reject everything.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ObjectTag* a = detail::TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* b = detail::TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return false;
  // This comes before the trigger test, so a static trigger never pairs with a static collider; at
  // least one side must belong to a body.
  if (!a->body && !b->body) return false;  // static against static
  if (a->body == b->body) return false;    // two parts of one body
  // A trigger pairs with kinematic bodies too, whereas two solids need a dynamic one. A kinematic
  // body against a static wall therefore makes no pair, but against a static trigger it does.
  const bool trigger =
      (a->proxy && a->proxy->role == Role::Trigger) || (b->proxy && b->proxy->role == Role::Trigger);
  if (trigger) return true;
  // Solid against solid matters only when a dynamic body can be pushed.
  return (a->body && !a->proxy && !a->body->kinematic) || (b->body && !b->proxy && !b->body->kinematic);
}

// ---- Impl: set-up and registration ----

PhysicsWorld::Impl::Impl(World& w) : world(&w) {
  // The dynamics world keeps plain pointers to the configuration, dispatcher, broadphase and
  // solver, so they are made before it and must outlive it.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  dispatcher->setNearCallback(NearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  // Find new pairs once per step for all moved objects, not once per moved object: much cheaper
  // with dozens of sensors moving every step.
  broadphase->m_deferedcollide = true;
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                       config.get());
  dynamics->setGravity(ToBt(gravity));
  // We update the bounds of what we move; Bullet need not recompute every static object each step.
  dynamics->setForceUpdateAllAabbs(false);
  ReserveBulletBuffers();
  queryStack.reserve(256);
  // Swapped with the tracker's queue on every delivery: both keep the same room.
  delivering.reserve(contacts.Pending().capacity());
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  layersRevision = Layers::Revision();
}

void PhysicsWorld::Impl::ReserveBulletBuffers() {
  // Bullet offers no reserve for these: fill them once with stand-ins and empty them again, which
  // keeps their capacity. Runs before our pair filter is installed, so Bullet's group test passes.
  btOverlappingPairCache& pairs = *broadphase->getOverlappingPairCache();
  std::vector<btBroadphaseProxy> stand(kReservedPairProxies);
  for (int i = 0; i < kReservedPairProxies; ++i) {
    stand[static_cast<std::size_t>(i)].m_uniqueId = i + 1;
    stand[static_cast<std::size_t>(i)].m_collisionFilterGroup = -1;
    stand[static_cast<std::size_t>(i)].m_collisionFilterMask = -1;
  }
  for (int i = 0; i < kReservedPairProxies; ++i)
    for (int j = i + 1; j < kReservedPairProxies; ++j)
      pairs.addOverlappingPair(&stand[static_cast<std::size_t>(i)], &stand[static_cast<std::size_t>(j)]);
  for (int i = 0; i < kReservedPairProxies; ++i)
    for (int j = i + 1; j < kReservedPairProxies; ++j)
      pairs.removeOverlappingPair(&stand[static_cast<std::size_t>(i)], &stand[static_cast<std::size_t>(j)],
                                  dispatcher.get());
  btSphereShape ball(1.0f);
  btCollisionObject a, b;
  a.setCollisionShape(&ball);
  b.setCollisionShape(&ball);
  std::vector<btPersistentManifold*> manifolds;
  manifolds.reserve(kReservedManifolds);
  // All are taken before the first is released. Releasing each at once would leave the array one
  // entry long and reserve nothing.
  for (int i = 0; i < kReservedManifolds; ++i)
    manifolds.push_back(dispatcher->getNewManifold(&a, &b));
  for (btPersistentManifold* m : manifolds)
    dispatcher->releaseManifold(m);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world touches its objects when it goes, so take them out first.
  for (auto& p : proxies) {
    detail::ForEachPiece(
        *p, [&](btCollisionObject& o, const glm::vec3&) { dynamics->removeCollisionObject(&o); });
    // The component may outlive this world, so its pointer to the record is cleared before the
    // record is freed.
    ProxyOf(*p->collider) = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    RecordOf(*b->rb) = nullptr;
  }
  // Bullet's world goes while the shapes and objects still exist; the records that own them are
  // freed afterwards.
  dynamics.reset();
  proxies.clear();
  bodies.clear();
}

// Only registers the collider: its role, shape and Bullet object are settled at the next
// ResolvePending. A collider that already has a record is unparked and marked for another look, or
// left alone if it was not parked, so a repeated call makes no duplicate.
void PhysicsWorld::Impl::AddCollider(Collider& c) {
  if (ColliderProxy* parked = ProxyOf(c)) {
    if (parked->parked) {
      parked->parked = false;
      parked->needsResolve = pendingResolve = true;
    }
    return;
  }
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  p->colliderId = c.Id();
  // The record lives on the heap, so this pointer stays good when the vector grows or other
  // records are erased.
  ProxyOf(c) = p.get();
  proxies.push_back(std::move(p));
  pendingResolve = true;
}

void PhysicsWorld::Impl::ParkCollider(Collider& c) {
  if (ColliderProxy* p = ProxyOf(c))
    if (!p->parked) Park(*p);
}

// Switches a collider off in one of two ways. A static collider or trigger with its own object
// stays in Bullet's world, silenced, so that Revive can bring it back without building anything. A
// solid on a body, a wheel or a refused collider is detached and built again later. One that is
// already dormant stays as it is.
void PhysicsWorld::Impl::Park(ColliderProxy& p) {
  p.parked = true;
  p.still.Clear();
  p.needsResolve = false;
  if (!p.object || p.dormant || (p.role != Role::Static && p.role != Role::Trigger)) {
    if (!p.dormant) Detach(p);
    return;
  }
  contacts.Forget(&p);
  detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3&) {
    WakeAround(o);
    btBroadphaseProxy* handle = o.getBroadphaseHandle();
    // Emptying the filter only stops new pairs, so those already made are removed by hand.
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(handle, dispatcher.get());
    // No group and no mask: the pair filter and every query pass it by.
    handle->m_collisionFilterGroup = 0;
    handle->m_collisionFilterMask = 0;
    o.forceActivationState(DISABLE_SIMULATION);
  });
  p.dormant = true;
  // LiveCollider compares serials, so a contact queued before the parking no longer matches and is
  // dropped at delivery.
  p.serial = 0;
}

// Undoes Park's dormant state. The caller has checked that role, body, shape and scale are
// unchanged and the pose is finite; only the place and the layer may differ, and both are taken
// afresh here. The new serial separates this life from contacts queued in the earlier one.
void PhysicsWorld::Impl::Revive(ColliderProxy& p, const HierarchyPose& hp) {
  p.dormant = false;
  p.serial = nextSerial++;
  p.layer = CheckedLayer(p);
  p.group = LayerBit(p.layer);
  p.mask = LayerMaskBits(p.layer);
  const bool moved = !hp.world.SamePlacement(p.pose);
  if (moved) p.pose = hp.world;
  detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3& offset) {
    btBroadphaseProxy* handle = o.getBroadphaseHandle();
    // Restored before the search for pairs below, because the pair filter turns away a group or
    // mask of zero.
    handle->m_collisionFilterGroup = p.group;
    handle->m_collisionFilterMask = p.mask;
    o.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (moved) {
      o.setWorldTransform(ToBt(p.pose, offset));
      o.setInterpolationWorldTransform(o.getWorldTransform());
      dynamics->updateSingleAabb(&o);
    }
    btVector3 lo, hi;
    // Read after the bounds were updated for a moved object, so the search runs at the new place.
    broadphase->getAabb(handle, lo, hi);
    PairWithCallback find;
    find.self = handle;
    find.pairs = broadphase->getOverlappingPairCache();
    QueryBox(lo, hi, find);
    WakeAround(o);
  });
}

void PhysicsWorld::Impl::PrebuildNewScenes() {
  const auto& scenes = world->LoadedScenes();
  bool same = scenes.size() == seenScenes.size();
  // Compares the scenes by address and order, so the usual sync, with nothing loaded or unloaded,
  // ends after this short loop.
  for (std::size_t i = 0; same && i < scenes.size(); ++i)
    same = scenes[i].get() == seenScenes[i];
  if (same) return;
  for (const auto& s : scenes) {
    if (std::find(seenScenes.begin(), seenScenes.end(), s.get()) != seenScenes.end()) continue;
    for (std::size_t i = 0; i < s->Roots().size(); ++i)
      Prebuild(*s->Roots()[i], false);
  }
  // The list is replaced rather than extended, so an unloaded scene is forgotten and its address
  // cannot pass for a seen one later.
  seenScenes.clear();
  for (const auto& s : scenes)
    seenScenes.push_back(s.get());
}

// Goes down the tree, carrying whether a body stands at or above the object. Colliders below a
// body are skipped, because a solid there would become part of a compound and cannot lie dormant
// on its own.
void PhysicsWorld::Impl::Prebuild(SceneObject& o, bool underBody) {
  // Colliders that start switched off (checkpoints further along a chain, say) are built now, at
  // load, and parked; switching one on during play then only re-enables it.
  underBody = underBody || HasBodyComponent(o);
  if (!underBody) {
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
      auto* c = dynamic_cast<Collider*>(o.Components()[i].get());
      if (!c || c->IsActiveAndEnabled() || c->DestroyPending()) continue;
      // Never placed: not yet in physics, or switched off before its first step.
      ColliderProxy* existing = ProxyOf(*c);
      if (existing && !(existing->parked && existing->role == Role::Unresolved)) continue;
      const ShapeDescription desc = DescriptionOf(*c);
      // Meshes, heightfields and wheels are left to be built when they are switched on.
      if (!IsPrimitive(desc.kind)) continue;
      const HierarchyPose hp = detail::WalkPose(o, nullptr);
      detail::BuiltShape probe;
      // Tries the shape without reporting. Attach logs a refusal, which would be premature for a
      // collider nobody has switched on yet.
      if (!hp.world.Finite() || !detail::BuildShape(desc, hp.world.scale, probe).empty()) continue;
      if (!existing) AddCollider(*c);
      ColliderProxy& p = *ProxyOf(*c);
      p.parked = false;
      // Builds the object through the same path as a live collider, then Park at once makes it
      // dormant. Both happen in this call, so no step ever sees it active.
      Resolve(p);
      Park(p);
    }
  }
  for (std::size_t i = 0; i < o.Children().size(); ++i)
    Prebuild(*o.Children()[i], underBody);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  ColliderProxy* p = ProxyOf(c);
  if (!p) return;
  // Detach takes the record out of the body's lists, the wheel list and the contact tracker, all
  // of which hold plain pointers; it must run before the record is erased.
  Detach(*p);
  ProxyOf(c) = nullptr;
  std::erase_if(proxies, [p](const auto& q) { return q.get() == p; });
}

// Creates the body with no mass and an empty compound. ApplySettings then gives it mass, mode and
// gravity, while its colliders join at the next ResolvePending. A second call for the same
// component does nothing.
void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (RecordOf(rb)) return;
  auto b = std::make_unique<BodyRecord>();
  b->rb = &rb;
  // The first argument turns off the compound's internal bounds tree.
  b->compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b->compound.get(), btVector3(0, 0, 0));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setFlags(BT_DISABLE_WORLD_GRAVITY);  // we set each body's gravity ourselves
  b->tag.body = b.get();
  b->body->setUserPointer(&b->tag);
  const HierarchyPose hp = detail::WalkPose(rb.Owner(), nullptr);
  if (hp.world.Finite()) {
    b->body->setWorldTransform(ToBt(hp.world));
    b->body->setInterpolationWorldTransform(ToBt(hp.world));
  }
  // Taking the starting pose as already written keeps the first sync from treating it as a
  // teleport.
  b->written = hp.world;
  b->hasWritten = true;
  BodyRecord& record = *b;
  RecordOf(rb) = b.get();
  bodies.push_back(std::move(b));
  // Colliders on this object and below it now move with it (unless a nearer body holds them).
  scratch.clear();
  rb.Owner().GetComponentsInChildren<Collider>(scratch);
  for (Collider* c : scratch)
    if (ColliderProxy* p = ProxyOf(*c)) p->needsResolve = true;
  pendingResolve = true;
  ApplySettings(record);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = RecordOf(rb);
  if (!b) return;
  // Out of the world first, so detaching the children below does not wake the neighbours or
  // refresh bounds once per child.
  SetInWorld(*b, false);
  // Its colliders fall back to the next body up, or become static.
  while (!b->attached.empty()) {
    ColliderProxy* p = b->attached.back();
    // Detach also erases the collider from the attached list, which is what ends this loop.
    Detach(*p);
    p->needsResolve = true;
  }
  pendingResolve = true;
  RecordOf(rb) = nullptr;
  std::erase_if(bodies, [b](const auto& q) { return q.get() == b; });
}

// Starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody without a
// record is passed over and the search goes on above it.
BodyRecord* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.Owner(); o; o = o->Parent())
    for (const auto& comp : o->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (BodyRecord* b = RecordOf(*rb)) return b;
  return nullptr;
}

int PhysicsWorld::Impl::CheckedLayer(ColliderProxy& p) {
  const int layer = p.collider->Owner().Layer();
  // Keeps the number as set, even when it is no layer. SyncColliders compares against it, so an
  // object on layer 40 is filed under layer 0 once and not again at every step. The error is
  // logged once, until a valid layer is seen.
  p.rawLayer = layer;
  if (layer >= 0 && layer < kLayerCount) {
    p.layerReported = false;
    return layer;
  }
  if (!p.layerReported)
    log::Error(detail::Where(p.collider->Owner()) + ": layer " + std::to_string(layer) +
               " is not a layer (0 to 31); the collider uses layer 0");
  p.layerReported = true;
  return 0;
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  // Sleeping bodies do not notice static objects appearing, going or moving; wake those nearby.
  if (!o.getCollisionShape()) return;
  btVector3 lo, hi;
  // Uses the object's present transform, so code that moves an object calls this before and after
  // the move. The margin of 0.05 reaches bodies that rest against it without quite meeting its
  // bounds.
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btScalar margin = 0.05f;
  WakeCallback wake;
  QueryBox(lo - btVector3(margin, margin, margin), hi + btVector3(margin, margin, margin), wake);
}

// Walks the broadphase's trees directly and calls back for every leaf whose bounds meet the box;
// no group or mask is consulted. The walk uses the shared queryStack to save allocations, so a
// callback must not start another query.
void PhysicsWorld::Impl::QueryBox(const btVector3& lo, const btVector3& hi,
                                  btBroadphaseAabbCallback& callback) {
  struct Leaves : btDbvt::ICollide {
    btBroadphaseAabbCallback* callback = nullptr;
    void Process(const btDbvtNode* leaf) override {
      callback->process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
  };
  Leaves leaves;
  leaves.callback = &callback;
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  for (const btDbvt& set : broadphase->m_sets)
    set.collideTVNoStackAlloc(set.m_root, box, queryStack, leaves);
}

// ---- Impl: placing colliders ----

void PhysicsWorld::Impl::ResolvePending() {
  // The flag is lowered before each pass because Attach and Detach raise it again when they change
  // a compound. A solid added in the first pass has its compound rebuilt in that same pass; the
  // second finds nothing to do and the loop ends.
  while (pendingResolve) {
    pendingResolve = false;
    for (std::size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i]->needsResolve && !proxies[i]->parked) Resolve(*proxies[i]);
    for (auto& b : bodies)
      if (b->compoundDirty) RebuildCompound(*b);
  }
}

// Works out what the collider should be now and compares it with what is built. If all agrees the
// object is kept, or revived if dormant; otherwise it is taken apart and built anew. A refused
// collider never matches, so each call tries it again.
void PhysicsWorld::Impl::Resolve(ColliderProxy& p) {
  p.needsResolve = false;
  p.still.Clear();
  Collider& c = *p.collider;
  const ShapeDescription desc = DescriptionOf(c);
  const bool fixedShape = desc.kind == ShapeKind::Mesh || desc.kind == ShapeKind::Heightfield;
  BodyRecord* body = fixedShape ? nullptr : FindBody(c);
  // The order matters: a wheel stays a wheel whatever its trigger flag, and a trigger below a body
  // rides it as a separate object instead of joining its solids.
  const Role want = desc.kind == ShapeKind::Wheel ? Role::Wheel
                    : c.isTrigger                 ? Role::Trigger
                    : body                        ? Role::Child
                                                  : Role::Static;
  const HierarchyPose hp = detail::WalkPose(c.Owner(), body ? &body->rb->Owner() : nullptr);
  // Re-parenting lands here too: an object that moved with it is placed afresh, not left behind.
  const Pose& pose = want == Role::Child ? hp.relative : hp.world;
  // Place is ignored for a dormant collider because Revive moves it, and for a wheel because it
  // has no Bullet object to be left behind.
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

// Expects a record that Detach has just emptied. Depending on the role it fills a wheel entry, a
// part of a body's compound or separate Bullet objects; on an error it marks the record refused
// and leaves it without a shape or body.
void PhysicsWorld::Impl::Attach(ColliderProxy& p, BodyRecord* body, Role role, const ShapeDescription& desc,
                                const HierarchyPose& hp) {
  Collider& c = *p.collider;
  p.desc = desc;
  p.builtScale = hp.world.scale;
  p.chain = hp.chain;
  p.layer = CheckedLayer(p);
  p.group = LayerBit(p.layer);
  p.mask = LayerMaskBits(p.layer);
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
  // Remembers that the shape itself was good, so SyncColliders can try again as soon as the pose
  // becomes finite, even with shape and scale unchanged.
  p.refusedForPose = error.empty() && !pose.Finite();
  if (p.refusedForPose) error = "its position or rotation is not finite";
  if (!error.empty()) {
    // The same shape at the same scale is reported once. A changed shape or scale, or a success in
    // between, lets the error be logged again.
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
  p.serial = nextSerial++;
  p.body = body;
  p.pose = pose;
  if (body) body->attached.push_back(&p);
  // A solid on a body gets no collision object of its own. Its pose is relative to the body, and
  // RebuildCompound adds the shape to the compound.
  if (role == Role::Child) {
    p.role = Role::Child;
    body->solids.push_back(&p);
    body->compoundDirty = true;
    pendingResolve = true;
    return;
  }

  p.role = role;
  // Every piece below points to this one tag inside the record, so a hit on any tile leads back to
  // the same collider.
  p.tag = ObjectTag{body, &p};
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.built->shape.get());
  p.tileObjects.clear();
  for (detail::BuiltTile& tile : p.built->tiles) {
    p.tileObjects.push_back(std::make_unique<btCollisionObject>());
    p.tileObjects.back()->setCollisionShape(tile.shape.get());
  }
  // Solids on a body have returned above, so a body here means a riding trigger: it is kinematic
  // because it moves every step. Without contact response, Bullet finds the overlap but pushes
  // nothing.
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (role == Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3& offset) {
    // Placed before it is added, because Bullet takes the bounds at that moment and does not
    // recompute those of static objects later.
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

// Returns the record to its unbuilt state from any role and may be called on one that was never
// built. Everything that refers to the shape is undone before the shape is freed at the end.
void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
  contacts.Forget(&p);
  p.still.Clear();
  switch (p.role) {
    case Role::Static:
    case Role::Trigger:
      detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3&) {
        // Bodies resting on the object would otherwise sleep on in mid-air. A dormant object
        // already woke its surroundings when it was parked.
        if (!p.dormant) WakeAround(o);
        dynamics->removeCollisionObject(&o);
      });
      p.object.reset();
      p.tileObjects.clear();
      break;
    case Role::Child:
      if (p.body && p.built) {
        if (p.body->inWorld) WakeAround(*p.body->body);
        // The compound keeps a plain pointer to the child shape, so it must let go before the
        // shape is reset below.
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
  p.serial = 0;
}

// Refills the compound so that child i is always solids[i]. SyncColliders moves a child by that
// index, so whatever changes the solids must also mark the compound dirty.
void PhysicsWorld::Impl::RebuildCompound(BodyRecord& b) {
  b.compoundDirty = false;
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  float inner = 0.0f;
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    ColliderProxy& p = *b.solids[i];
    p.childIndex = static_cast<int>(i);
    compound.addChildShape(ToBt(p.pose, p.built->offset), p.built->shape.get());
    // The smallest inner radius of the parts governs sweeping: parts of 0.5 and 0.2 give 0.2, so
    // the thin part counts too. A body without solids gets 0, which turns sweeping off.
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
  // Recomputes mass and inertia for the new shape, and lets a kinematic body enter or leave the
  // world according to whether it now has solids.
  ApplySettings(b);
}

// ---- Impl: bodies ----

void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  float mass = rb.mass;
  // Written as a negation so that NaN fails it as well. The last good mass stays in force: after
  // 5, a value of -2 leaves the body at 5 and is reported once until a valid mass is set.
  if (!(std::isfinite(mass) && mass > 0.0f)) {
    if (!b.massReported)
      log::Error(detail::Where(rb.Owner()) + ": Rigidbody: mass must be finite and greater than zero, got " +
                 Number(mass) + "; keeping " + Number(b.mass));
    b.massReported = true;
    mass = b.mass;
  } else {
    b.massReported = false;
  }
  // The first call counts as a change of mode, so a new body goes through ApplyMode whatever its
  // settings.
  const bool modeChanged = !b.settingsApplied || rb.isKinematic != b.kinematic;
  if (modeChanged || b.massDirty || mass != b.mass) {
    // A kinematic body turning dynamic starts at rest: its moves were code moving the transform,
    // which goes on moving it (a jet below landing speed keeps flying forward as it sinks); carrying
    // that speed as well would move it twice.
    const bool fromKinematic = modeChanged && b.settingsApplied && b.kinematic;
    b.kinematic = rb.isKinematic;
    b.mass = mass;
    b.massDirty = false;
    // Reads the mode and mass stored just above, so they must be assigned first.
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
  // A dynamic body belongs in the world even without colliders, since it still falls and moves. A
  // kinematic one without solids would have nothing to collide with and stays out.
  SetInWorld(b, !b.kinematic || !b.solids.empty());
  if (b.gravityDirty || rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    b.gravityDirty = false;
    // Bullet turns the acceleration into a force using the body's mass, so this must follow the
    // mass change above; that is why a new mass marks gravity dirty.
    body.setGravity(b.gravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    if (!b.kinematic) body.activate(true);
  }
  if (b.ccdDirty || rb.collisionDetectionMode != b.ccdMode) {
    b.ccdMode = rb.collisionDetectionMode;
    b.ccdDirty = false;
    // With an inner radius of 0.5 the threshold becomes 0.25 and the swept sphere 0.4. A threshold
    // of 0 means not swept, and Step then records no starting point for the body.
    const bool swept = b.ccdMode != CollisionDetectionMode::Discrete && b.innerRadius > 0.0f;
    // Sweep a sphere a little smaller than the body whenever it moves more than half its size.
    b.sweepThreshold = swept ? 0.5f * b.innerRadius : 0.0f;
    b.sweepRadius = swept ? 0.8f * b.innerRadius : 0.0f;
  }
  if (b.constraintsDirty || rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    b.constraintsDirty = false;
    // A frozen axis gets the factor 0, which cancels what forces and impulses would do along it; a
    // free axis gets 1.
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
    // An empty compound has no extent to take an inertia from. The zero vector that stays makes
    // Bullet give the body no angular response.
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    // Brings the world-space inertia in line with the mass properties just set and the body's
    // present rotation.
    body.updateInertiaTensor();
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
}

// The only place that changes inWorld; asking for the present state does nothing.
void PhysicsWorld::Impl::SetInWorld(BodyRecord& b, bool in) {
  if (in == b.inWorld) return;
  if (in) {
    // inWorld is still false here, so this only stores the group and mask for the call below and
    // does not re-add the body.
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
    // ApplySettings calls this ahead of its gravity check, so the gravity is set again in the same
    // pass.
    b.gravityDirty = true;
  } else {
    // Neighbours are woken while the body still has its place, so that what rested on it starts to
    // fall.
    WakeAround(*b.body);
    dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
}

// The group and mask are fixed when an object is added, and existing pairs were filtered under the
// old state. Taking the body out and back in renews both; it must be in the world already.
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

// A compound is one object to the broadphase, so it takes the union of its solids' layers: layers
// 1 and 3 give the group 2 | 8 = 10. That lets through pairs only one of the solids should have,
// so ScanTriggers checks the layers of the two colliders again.
void PhysicsWorld::Impl::UpdateBodyFilter(BodyRecord& b) {
  int group = 0, mask = 0;
  for (ColliderProxy* p : b.solids) {
    group |= p->group;
    mask |= p->mask;
  }
  // Without solids the mask stays 0, so the body collides with nothing; the group still shows its
  // object's layer, or layer 0 if that is not valid.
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
  // Separate objects are re-added with the new bits, while a solid changes its body's union. A
  // wheel has neither and only keeps the new values.
  if (p.object)
    ReAdd(p);
  else if (p.role == Role::Child)
    UpdateBodyFilter(*p.body);
}

void PhysicsWorld::Impl::RefreshLayers() {
  layersRevision = Layers::Revision();
  // Parked and dormant colliders are skipped, as they read the collision matrix afresh when they
  // come back.
  for (auto& p : proxies)
    if (!p->parked && !p->dormant &&
        (p->role == Role::Static || p->role == Role::Trigger || p->role == Role::Child))
      UpdateFilter(*p);
  for (auto& b : bodies)
    UpdateBodyFilter(*b);
}

// Copies the object's transform into Bullet. A kinematic body follows it every time; a dynamic one
// only if it differs from the last pose synced or written back, which means that other code moved
// it. A pose that is not finite leaves the body where it was, with walked false so that riders do
// not build on it.
void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& b, float dt, bool stepping) {
  Rigidbody& rb = *b.rb;
  const HierarchyPose hp = detail::WalkPose(rb.Owner(), nullptr);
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
      // Bullet follows no motion for a body outside its world, so the pose before this step and
      // the step's length are kept here.
      b.previous = b.hasWritten ? b.written : hp.world;
      b.poseStep = dt;
    } else if (b.inWorld && !stepping) {
      dynamics->updateSingleAabb(&body);
    }
  } else if (!b.hasWritten || !hp.world.SamePlacement(b.written)) {
    // Code moved the transform of a dynamic body: teleport it, keeping its velocity.
    body.setWorldTransform(t);
    // The interpolation pose moves along, so the jump is not taken for motion from the old place.
    body.setInterpolationWorldTransform(t);
    body.activate(true);
    if (!stepping && b.inWorld) dynamics->updateSingleAabb(&body);
  }
  b.written = hp.world;
  b.hasWritten = true;
}

// ---- Impl: the step ----

void PhysicsWorld::Impl::SyncColliders(bool stepping) {
  // Brings each collider up to date by the cheapest route that fits: nothing if its chain is
  // still, a new filter if only the layer changed, a moved object if only the pose changed. A
  // change of shape, scale, parent or trigger flag is just marked here and left to ResolvePending.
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
    // A rider may take this path only if its body's pose was read in this pass, because its place
    // is worked out from that pose.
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
      // Puts the remembered place on the body back into the world without walking the hierarchy.
      // With the body at (10, 0, 0), turned 90 degrees about y, a sensor at (0, 0, 2) on it lands
      // at (12, 0, 0).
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
      // A different chain means the object was re-parented, perhaps under another body. Scales are
      // compared bit for bit because the built shape has the scale worked into it.
      bool resolve =
          hp.chain != p.chain || !desc.SameShape(p.desc) || !detail::SameBits(hp.world.scale, p.builtScale);
      // A refused collider is not retried at every step, only when its shape, scale or chain
      // changed or when a bad pose was the sole reason and is now finite.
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
    // A solid's pose is relative to its body, so driving the body about leaves it unchanged and
    // the compound is not touched.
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
      // Forgets the still state, so the chain is walked again next time and a repaired pose is
      // noticed.
      p.still.Clear();
      continue;
    }
    p.poseReported = false;
    p.pose = pose;
    if (child) {
      BodyRecord& b = *p.body;
      b.compound->updateChildTransform(p.childIndex, ToBt(pose, p.built->offset), true);
      // Moving a part changes the body's inertia; the next ApplySettings works it out again.
      b.massDirty = true;
      b.body->activate(true);
      if (!stepping && b.inWorld) dynamics->updateSingleAabb(b.body.get());
    } else {
      detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3& offset) {
        if (!p.body) WakeAround(o);  // bodies resting on it at the old place
        o.setWorldTransform(ToBt(pose, offset));
        // Bullet refreshes the bounds of objects following a body during the step; ours it does not.
        if (!p.body || !stepping) dynamics->updateSingleAabb(&o);
        // The second call covers the new place, where sleeping bodies may now be touched.
        if (!p.body) WakeAround(o);
      });
    }
    remember();
  }
}

// Bodies come before colliders because riders use the pose and walked flag their body has just
// been given. Pending shapes are built after that, from current transforms, and a changed
// collision matrix is applied last, when the new objects exist too. With stepping false it only
// updates placement: no drag is applied and moved bodies get their bounds refreshed here.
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
    // The flag vouches for the pose only within this pass.
    b.walked = false;
    if (stepping && !b.kinematic && b.inWorld && b.body->isActive()) {
      // Drag as a per-step factor, so it behaves the same at every step length.
      const float drag = std::isfinite(b.rb->drag) ? std::max(0.0f, b.rb->drag) : 0.0f;
      const float angularDrag = std::isfinite(b.rb->angularDrag) ? std::max(0.0f, b.rb->angularDrag) : 0.0f;
      // Dividing never reverses the motion, however large the drag. With drag 0.5 and dt 0.02 the
      // divisor is 1.01, so a speed of 10 becomes about 9.9.
      if (drag > 0.0f) b.body->setLinearVelocity(b.body->getLinearVelocity() / (1.0f + drag * dt));
      if (angularDrag > 0.0f)
        b.body->setAngularVelocity(b.body->getAngularVelocity() / (1.0f + angularDrag * dt));
    }
  }
}

// The order is fixed: sweep starts are noted before the simulation moves anything, sweeping comes
// before WriteBack so that transforms receive its result, and triggers are scanned last.
void PhysicsWorld::Impl::Step(float dt) {
  SyncAll(dt, true);
  SimulateWheels(dt);
  for (auto& b : bodies)
    if (b->sweepThreshold > 0.0f) b->sweepFrom = b->body->getCenterOfMassPosition();
  // Must precede the simulation, since NearCallback adds box pairs while it runs.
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
    // Kinematic bodies take their pose from the transform, not the other way round, and a sleeping
    // body has not moved.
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
      // The last pose synced or written is the one to return to; both velocities are cleared so
      // the bad state does not carry into the next step.
      body.setWorldTransform(ToBt(b.written));
      body.setInterpolationWorldTransform(ToBt(b.written));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    const float maxSpin = b.rb->maxAngularVelocity;
    const btVector3 spin = body.getAngularVelocity();
    // Shortens the spin but keeps its axis: a length of 20 with a limit of 7 is scaled by 0.35. A
    // negative or NaN limit means no limit, and a limit of 0 stops the spin.
    if (maxSpin >= 0.0f && spin.length() > maxSpin) body.setAngularVelocity(spin * (maxSpin / spin.length()));
    Transform& t = b.rb->Owner().GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Read back through the hierarchy instead of copied, because going through the parents'
    // transforms can change the last bits. SyncBodyPose would take such a difference for a
    // teleport.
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
      // Bullet keeps points for shapes that are merely close. Only a negative distance is an
      // overlap, so a gap or an exact touch does not count.
      if (pt.getDistance() >= 0.0f) continue;
      ColliderProxy* pa = detail::ColliderOf(*a, pt.m_index0);
      ColliderProxy* pb = detail::ColliderOf(*b, pt.m_index1);
      // The broadphase filtered a compound by the union of its layers, so each pair of colliders
      // is checked on its own here.
      if (!pa || !pb || pa == pb || !Layers::Collide(pa->layer, pb->layer)) continue;
      contacts.Add(pa, pb);
      // With a compound involved the loop goes on, as other points may belong to other children.
      if (a->proxy && b->proxy) break;  // two single colliders: one point says it all
    }
  }
  // Closes the step only after both sources, the callback and this scan, have added their pairs.
  contacts.EndStep();
}

// ---- Impl: delivery ----

Collider* PhysicsWorld::Impl::LiveCollider(ObjectId id, std::uint64_t serial) const {
  // The queue holds ids, not pointers, because a collider may be destroyed between the step and
  // the delivery. The id must be that of a collider, as the casts below do not check the type.
  Object* object = Object::Resolve(id);
  if (!object) return nullptr;
  auto* c = static_cast<Collider*>(static_cast<Component*>(object));
  const ColliderProxy* p = ProxyOf(*c);
  // The serial tells apart two lives of the same collider: one that was rebuilt or parked and
  // revived since the contact no longer receives it.
  if (!p || p->serial != serial || !c->IsActiveAndEnabled() || c->DestroyPending()) return nullptr;
  if (DestroyPendingInTree(c->Owner())) return nullptr;
  return c;
}

// A listener that calls this again gets an immediate return. The queue is swapped out first, so
// contacts recorded while listeners run wait for the next call and do not disturb the loop.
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

// Runs twice: first the components beside collider a hear of b, then the reverse. Both colliders
// are looked up anew for each side, as the first side's listeners may have removed one.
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

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
  assert(!gCurrent && "only one physics world may be installed at a time");
  gCurrent = this;
  world.SetPhysics(this);
  JoinExisting(world.PersistentScene());
  for (const auto& scene : world.LoadedScenes())
    JoinExisting(*scene);
}

PhysicsWorld::~PhysicsWorld() {
  // The World is touched only if it is still the current one; otherwise the reference may lead to
  // an object already gone.
  if (World::HasCurrent() && &World::Current() == &world_) world_.SetPhysics(nullptr);
  impl_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

// The caller owns the result, and dropping it uninstalls physics.
std::unique_ptr<PhysicsWorld> PhysicsWorld::Install(World& world) {
  return std::make_unique<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Current() {
  return gCurrent;
}

void PhysicsWorld::JoinExisting(Scene& scene) {
  for (const auto& root : scene.Roots())
    JoinExisting(*root);
}

// Registers what was enabled before physics was installed. An inactive object ends the descent, as
// nothing below it can be active. Bodies and colliders may come in any order, because a collider
// looks for its body only when it is resolved.
void PhysicsWorld::JoinExisting(SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) AddBody(*rb);
    if (auto* collider = dynamic_cast<Collider*>(c.get())) AddCollider(*collider);
  }
  for (const auto& child : object.Children())
    JoinExisting(*child);
}

void PhysicsWorld::Step(float seconds) {
  // The negated comparison turns away NaN along with zero and negative times; the second test
  // stops infinity.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  impl_->Step(seconds);
}

void PhysicsWorld::DeliverContacts() {
  impl_->Deliver();
}

glm::vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  if (!detail::Finite(g)) {
    log::Error("physics: gravity must be finite; unchanged");
    return;
  }
  impl_->gravity = g;
  impl_->dynamics->setGravity(ToBt(g));
  // Bodies ignore the world's gravity and hold their own, so each must take the new value at its
  // next ApplySettings.
  for (auto& b : impl_->bodies)
    b->gravityDirty = true;
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll(0.0f, false);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, RaycastHit& hit, TriggerQuery triggers) {
  // Builds colliders enabled since the last step so the ray can meet them. Transforms changed
  // since then are not read; that takes SyncTransforms.
  impl_->ResolvePending();
  return impl_->Raycast(origin, direction, maxDistance, layerMask.value, triggers == TriggerQuery::Collide,
                        nullptr, hit);
}

PhysicsCounts PhysicsWorld::Counts() const {
  PhysicsCounts counts;
  counts.bodies = static_cast<int>(impl_->bodies.size());
  // Colliders that are switched off, refused or still waiting to be resolved are not counted.
  for (const auto& p : impl_->proxies)
    if (!p->parked && p->role != Role::Refused && p->role != Role::Unresolved) ++counts.colliders;
  counts.triggerPairs = impl_->contacts.PairCount();
  return counts;
}

void PhysicsWorld::AddCollider(Collider& c) {
  impl_->AddCollider(c);
}
void PhysicsWorld::ParkCollider(Collider& c) {
  impl_->ParkCollider(c);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
  impl_->RemoveCollider(c);
}
void PhysicsWorld::AddBody(Rigidbody& rb) {
  impl_->AddBody(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  impl_->RemoveBody(rb);
}

// Returns a reference to the collider's own pointer, so callers can both read the link and set or
// clear it.
detail::ColliderProxy*& PhysicsWorld::ProxyOf(Collider& c) {
  return c.proxy_;
}
ShapeDescription PhysicsWorld::DescriptionOf(const Collider& c) {
  return c.Describe();
}
detail::BodyRecord*& PhysicsWorld::RecordOf(Rigidbody& rb) {
  return rb.record_;
}

void PhysicsWorld::SetWheelContact(WheelCollider& w, bool grounded, const WheelHit& hit, float rpm,
                                   float compression) {
  w.grounded_ = grounded;
  // Off the ground the last hit is kept, so readers must check the grounded flag before using it.
  if (grounded) w.hit_ = hit;
  w.rpm_ = rpm;
  w.compression_ = compression;
}

}  // namespace platform::physics
