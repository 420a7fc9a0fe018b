/*
 * Keeps a Bullet simulation matched to the engine's collider and rigidbody components. The
 * PhysicsWorld methods mostly forward to Impl; registering a collider only makes a proxy and
 * raises pendingResolve, and the shape is built when pending proxies are resolved, for instance
 * just before a ray cast. Colliders that are switched off are parked instead of destroyed, so
 * switching them on again is cheap. Proxies and body records are owned here while each component
 * holds a plain pointer to its own, so both ends must be cleared together.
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
using detail::KindName;
using detail::LayerBit;
using detail::LayerMaskBits;
using detail::ObjectTag;
using detail::Pose;
using detail::Role;
using detail::ToBt;
using detail::ToGlm;

namespace {

// Set by the constructor, which asserts that it was null, and cleared by the destructor of that
// same instance.
PhysicsWorld* gCurrent = nullptr;

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    // upcast gives null for collision objects that are not rigid bodies, so plain static and
    // trigger objects are passed over.
    if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
      if (!body->isStaticOrKinematicObject() && !body->isActive()) body->activate(true);
    return true;
  }
};

// decides. A collider switched back on may rest among objects the broadphase no longer compares.
struct PairWithCallback : btBroadphaseAabbCallback {
  btBroadphaseProxy* self = nullptr;
  btOverlappingPairCache* pairs = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    // The box query also finds the collider itself, which must not be paired with itself. A pair
    // the cache already holds is found again, not added twice.
    if (proxy != self) pairs->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }
};

// Pair and manifold capacity made at start-up, so that play never grows Bullet's arrays.
constexpr int kReservedPairProxies = 72;  // 72 * 71 / 2 = 2556 pairs: the array grows to 4096
constexpr int kReservedManifolds = 1024;

// The shape kinds Prebuild makes ahead of time; other kinds wait until their collider is enabled.
bool IsPrimitive(ShapeKind kind) {
  return kind == ShapeKind::Box || kind == ShapeKind::Sphere || kind == ShapeKind::Capsule;
}

// Counts a Rigidbody even while it is switched off, unlike FindBody, which needs one with a
// record.
bool HasBodyComponent(const SceneObject& o) {
  for (const auto& comp : o.Components())
    if (dynamic_cast<const Rigidbody*>(comp.get())) return true;
  return false;
}

}  // namespace

// Asked by Bullet before it stores a pair. Both layers must accept each other, which a parked
// collider with group 0 and mask 0 can never satisfy. A tag with a body but no proxy stands for
// the body's solid compound; a trigger carried by a body has both.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const ObjectTag* a = detail::TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* b = detail::TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return false;
  if (!a->body && !b->body) return false;  // static against static
  // Two null bodies were ruled out just above, so equal pointers here mean one shared body.
  if (a->body == b->body) return false;    // two parts of one body
  const bool trigger =
      (a->proxy && a->proxy->role == Role::Trigger) || (b->proxy && b->proxy->role == Role::Trigger);
  // Triggers report overlaps and push nothing, so a kinematic body meeting a static trigger keeps
  // its pair, while the same body against a solid static wall gets none.
  if (trigger) return true;
  // Solid against solid matters only when a dynamic body can be pushed.
  return (a->body && !a->proxy && !a->body->kinematic) || (b->body && !b->proxy && !b->body->kinematic);
}

// ---- Impl: set-up and registration ----

PhysicsWorld::Impl::Impl(World& w) : world(&w) {
  // Each part takes plain pointers to the ones made before it, so the order of creation matters.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  dispatcher->setNearCallback(detail::NearCallback);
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
  // Starts from the present revision, so that only later layer changes look new.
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
  // All 1024 must be alive together before the first release; releasing each one straight away
  // would never grow the list past a single entry.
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
    // The component may outlive this world, so its slot must not keep pointing at a freed proxy.
    ProxyOf(*p->collider) = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) dynamics->removeRigidBody(b->body.get());
    RecordOf(*b->rb) = nullptr;
  }
  // Bullet's world goes before the objects and shapes it refers to.
  dynamics.reset();
  proxies.clear();
  bodies.clear();
}

// Harmless to repeat: a live proxy is left alone, a parked one is unparked and queued for
// resolving, and only an unknown collider gets a new proxy.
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
  ProxyOf(c) = p.get();
  proxies.push_back(std::move(p));
  pendingResolve = true;
}

void PhysicsWorld::Impl::ParkCollider(Collider& c) {
  if (ColliderProxy* p = ProxyOf(c))
    if (!p->parked) Park(*p);
}

// Takes a collider out of play in one of two ways. A static or trigger proxy with its own Bullet
// object goes dormant: it stays in the broadphase tree, masked off, ready for Revive. Anything
// else, such as a solid part of a body, is detached and must be resolved afresh.
void PhysicsWorld::Impl::Park(ColliderProxy& p) {
  p.parked = true;
  p.still.Clear();
  p.needsResolve = false;
  if (!p.object || p.dormant || (p.role != Role::Static && p.role != Role::Trigger)) {
    if (!p.dormant) Detach(p);
    return;
  }
  // Its current overlaps are dropped here, so listeners get no exit for them.
  contacts.Forget(&p);
  detail::ForEachPiece(p, [&](btCollisionObject& o, const glm::vec3&) {
    // Whatever rests on this collider must wake up, or it would hang in the air.
    WakeAround(o);
    btBroadphaseProxy* handle = o.getBroadphaseHandle();
    // The filter is asked when a pair is added, so pairs already stored would survive the change
    // of group and mask below.
    broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(handle, dispatcher.get());
    // No group and no mask: the pair filter and every query pass it by.
    handle->m_collisionFilterGroup = 0;
    handle->m_collisionFilterMask = 0;
    o.forceActivationState(DISABLE_SIMULATION);
  });
  p.dormant = true;
  // Revive hands out a fresh serial, so a collider switched off and on does not get its old number
  // back.
  p.serial = 0;
}

// Undoes the dormant half of Park without rebuilding the shape. The layer is read again because it
// may have changed while the collider was off, and the object is moved only if its pose differs.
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
    // Must be restored before the neighbour search below, since the filter reads both values for
    // every pair offered.
    handle->m_collisionFilterGroup = p.group;
    handle->m_collisionFilterMask = p.mask;
    // An object carried by a body moves with it and may never fall asleep; one standing on its own
    // starts asleep.
    o.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (moved) {
      o.setWorldTransform(ToBt(p.pose, offset));
      o.setInterpolationWorldTransform(o.getWorldTransform());
      // Needed because automatic bounds updates are off; the search below reads these bounds and
      // would otherwise look around the old place.
      dynamics->updateSingleAabb(&o);
    }
    btVector3 lo, hi;
    broadphase->getAabb(handle, lo, hi);
    PairWithCallback find;
    find.self = handle;
    find.pairs = broadphase->getOverlappingPairCache();
    QueryBox(lo, hi, find);
    WakeAround(o);
  });
}

// Compares scenes by address and order, and returns early when nothing changed. With A and B seen
// and A, B and C loaded, only C is walked; if B is then unloaded, nothing is built and B is merely
// forgotten.
void PhysicsWorld::Impl::PrebuildNewScenes() {
  const auto& scenes = world->LoadedScenes();
  bool same = scenes.size() == seenScenes.size();
  for (std::size_t i = 0; same && i < scenes.size(); ++i)
    same = scenes[i].get() == seenScenes[i];
  if (same) return;
  for (const auto& s : scenes) {
    if (std::find(seenScenes.begin(), seenScenes.end(), s.get()) != seenScenes.end()) continue;
    for (std::size_t i = 0; i < s->Roots().size(); ++i)
      Prebuild(*s->Roots()[i], false);
  }
  seenScenes.clear();
  for (const auto& s : scenes)
    seenScenes.push_back(s.get());
}

// Walks the subtree depth first. Below a Rigidbody nothing is prebuilt, because those colliders
// belong to the body; the flag is passed by value, so siblings are not affected.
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
      if (!IsPrimitive(desc.kind)) continue;
      const HierarchyPose hp = detail::WalkPose(o, nullptr);
      detail::BuiltShape probe;
      // A trial build comes first, so a collider with a bad shape or a non-finite pose gets no
      // proxy from here.
      if (!hp.world.Finite() || !detail::BuildShape(desc, hp.world.scale, probe).empty()) continue;
      if (!existing) AddCollider(*c);
      ColliderProxy& p = *ProxyOf(*c);
      // Unparked just long enough for Resolve to place it; Park then leaves a static or trigger
      // object dormant in the broadphase.
      p.parked = false;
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
  // Detach needs the proxy alive, so the slot is cleared and the proxy freed only afterwards.
  Detach(*p);
  ProxyOf(c) = nullptr;
  std::erase_if(proxies, [p](const auto& q) { return q.get() == p; });
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (RecordOf(rb)) return;
  auto b = std::make_unique<BodyRecord>();
  b->rb = &rb;
  // Starts with no children and without a tree over them.
  b->compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b->compound.get(), btVector3(0, 0, 0));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setFlags(BT_DISABLE_WORLD_GRAVITY);  // we set each body's gravity ourselves
  b->tag.body = b.get();
  b->body->setUserPointer(&b->tag);
  const HierarchyPose hp = detail::WalkPose(rb.Owner(), nullptr);
  // With a non-finite pose the body keeps Bullet's identity transform, so bad numbers do not enter
  // the simulation.
  if (hp.world.Finite()) {
    b->body->setWorldTransform(ToBt(hp.world));
    b->body->setInterpolationWorldTransform(ToBt(hp.world));
  }
  b->written = hp.world;
  b->hasWritten = true;
  // The move below empties b, but the record itself stays at the same heap address.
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
  SetInWorld(*b, false);
  // Its colliders fall back to the next body up, or become static.
  while (!b->attached.empty()) {
    ColliderProxy* p = b->attached.back();
    // Detaching also takes the proxy off the attached list, which is what ends this loop.
    Detach(*p);
    p->needsResolve = true;
  }
  pendingResolve = true;
  RecordOf(rb) = nullptr;
  std::erase_if(bodies, [b](const auto& q) { return q.get() == b; });
}

// Finds the nearest body, starting at the collider's own object and going up. A Rigidbody without
// a record is passed over, so the next one above it can take the collider.
BodyRecord* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.Owner(); o; o = o->Parent())
    for (const auto& comp : o->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (BodyRecord* b = RecordOf(*rb)) return b;
  return nullptr;
}

// Returns a usable layer and logs a bad one once, not on every call. Layer 40 gives one error line
// and layer 0; after a spell on layer 3, a return to 40 is reported again.
int PhysicsWorld::Impl::CheckedLayer(ColliderProxy& p) {
  const int layer = p.collider->Owner().Layer();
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

// Uses the object's present transform, so a caller that moves it must call before the move to
// reach bodies at the old place and after it for the new one.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  // Sleeping bodies do not notice static objects appearing, going or moving; wake those nearby.
  if (!o.getCollisionShape()) return;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  // Reaches bodies that merely touch: a box from y = 0 to 1 is searched from -0.05 to 1.05.
  const btScalar margin = 0.05f;
  WakeCallback wake;
  QueryBox(lo - btVector3(margin, margin, margin), hi + btVector3(margin, margin, margin), wake);
}

// Walks the broadphase trees directly with the shared queryStack, so a query need not allocate.
// For the same reason a callback must not start another QueryBox.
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
  // Bullet keeps moving and settled objects in two separate trees; both have to be searched.
  for (const btDbvt& set : broadphase->m_sets)
    set.collideTVNoStackAlloc(set.m_root, box, queryStack, leaves);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
  assert(!gCurrent && "only one physics world may be installed at a time");
  gCurrent = this;
  world.SetPhysics(this);
  // Components enabled before this world existed were never registered, so they are collected now.
  JoinExisting(world.PersistentScene());
  for (const auto& scene : world.LoadedScenes())
    JoinExisting(*scene);
}

PhysicsWorld::~PhysicsWorld() {
  // The World may already be gone, so it is touched only while it is still the current one.
  if (World::HasCurrent() && &World::Current() == &world_) world_.SetPhysics(nullptr);
  impl_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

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

// An inactive object ends the walk for its whole subtree. Component order does not matter: if a
// collider comes before its Rigidbody, AddBody flags it to be resolved again.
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
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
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
  // Bodies ignore Bullet's world gravity, so each one must be marked to have its own updated.
  for (auto& b : impl_->bodies)
    b->gravityDirty = true;
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll(0.0f, false);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, RaycastHit& hit, TriggerQuery triggers) {
  // Lets the ray see colliders enabled since the last step; those that only moved are still hit
  // where that step left them.
  impl_->ResolvePending();
  return impl_->Raycast(origin, direction, maxDistance, layerMask.value, triggers == TriggerQuery::Collide,
                        nullptr, hit);
}

// Leaves out parked, refused and unresolved proxies, so a newly enabled collider counts only once
// it has been resolved.
PhysicsCounts PhysicsWorld::Counts() const {
  PhysicsCounts counts;
  counts.bodies = static_cast<int>(impl_->bodies.size());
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

// Returns the slot itself by reference, so callers can fill or clear it as well as read it.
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
  // In the air the last contact is kept, so hit_ means something current only while grounded_ is
  // true.
  if (grounded) w.hit_ = hit;
  w.rpm_ = rpm;
  w.compression_ = compression;
}

}  // namespace platform::physics
