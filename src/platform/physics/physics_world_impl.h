#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/contact_tracker.h"
#include "platform/physics/hierarchy_pose.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_description.h"
#include "platform/physics/world_records.h"

namespace platform::physics {

namespace detail {

// Bullet's filter bits for a layer, and the bits of the layers it collides with.
inline int LayerBit(int layer) {
  return static_cast<int>(1u << layer);
}
inline int LayerMaskBits(int layer) {
  return static_cast<int>(Layers::CollisionMask(layer));
}

inline const char* KindName(ShapeKind kind) {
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

// Bullet's narrow-phase callback for this world: trigger boxes are answered directly.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace detail

// Decides which broadphase pairs Bullet examines: layers that collide, never two parts of one body,
// never two static objects, and only pairs where something can happen (a trigger, or a dynamic body).
// It replaces Bullet's default group test, which drops kinematic-against-static pairs.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
  explicit Impl(World& world);
  ~Impl();

  // Registration, from component hooks.
  void AddCollider(Collider& c);
  void ParkCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  // Bringing Bullet up to date.
  void SyncAll(float dt, bool stepping);
  void SyncColliders(bool stepping);
  void ResolvePending();
  void Resolve(detail::ColliderProxy& p);
  void Attach(detail::ColliderProxy& p, detail::BodyRecord* body, detail::Role role,
              const ShapeDescription& desc, const detail::HierarchyPose& pose);
  void Detach(detail::ColliderProxy& p);
  void Park(detail::ColliderProxy& p);
  void Revive(detail::ColliderProxy& p, const detail::HierarchyPose& pose);
  void PrebuildNewScenes();
  void Prebuild(SceneObject& o, bool underBody);
  void ReserveBulletBuffers();
  void RebuildCompound(detail::BodyRecord& b);
  void ApplySettings(detail::BodyRecord& b);
  void ApplyMode(detail::BodyRecord& b);
  void SetInWorld(detail::BodyRecord& b, bool in);
  void SyncBodyPose(detail::BodyRecord& b, float dt, bool stepping);
  void RefreshLayers();
  void UpdateFilter(detail::ColliderProxy& p);
  void UpdateBodyFilter(detail::BodyRecord& b);
  void ReAdd(detail::BodyRecord& b);
  void ReAdd(detail::ColliderProxy& p);
  void WakeAround(const btCollisionObject& o);
  // Every broadphase proxy whose bounds meet [lo, hi]; unlike Bullet's aabbTest, it reuses one stack.
  void QueryBox(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback);
  detail::BodyRecord* FindBody(const Collider& c) const;
  int CheckedLayer(detail::ColliderProxy& p);

  // The step.
  void Step(float dt);
  void SimulateWheels(float dt);
  void PlaceWheel(detail::ColliderProxy& p, detail::WheelProbe& probe);
  void FindWheelGround(detail::BodyRecord& b);
  void ProbeWheel(detail::ColliderProxy& p, detail::WheelProbe& probe);
  void PushWheel(detail::ColliderProxy& p, detail::WheelProbe& probe, float dt);
  void SweepFastBodies();
  void WriteBack();
  void ScanTriggers();
  void Deliver();
  void Dispatch(const detail::ContactEvent& e);
  Collider* LiveCollider(ObjectId id, std::uint64_t serial) const;

  // Whether a ray on `layers` may hit the object with this tag (its bounds aside).
  static bool RayMayHit(const detail::ObjectTag* tag, std::uint32_t layers, bool triggers,
                        const detail::BodyRecord* exclude);
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layers,
               bool triggers, const detail::BodyRecord* exclude, RaycastHit& hit);

  World* world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  PairFilter filter;

  std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
  std::vector<std::unique_ptr<detail::ColliderProxy>> proxies;
  std::vector<detail::ColliderProxy*> wheels;
  std::vector<detail::WheelProbe> probes;  // one per wheel, reused every step
  detail::ContactTracker contacts;
  std::vector<detail::ContactEvent> delivering;
  std::vector<Collider*> scratch;
  btNodeStack queryStack;
  std::vector<const Scene*> seenScenes;  // scenes whose switched-off colliders were prebuilt
  bool isDelivering = false;
  bool pendingResolve = false;
  std::uint64_t nextSerial = 1;
  std::uint64_t layersRevision = 0;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace platform::physics
