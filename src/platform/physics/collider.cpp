/*
 * Ties the component's life to the physics world: enabling adds the collider, disabling parks it
 * and destruction removes it.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/world_records.h"

namespace platform {

Collider::~Collider() {
  if (proxy_)
    if (auto* world = physics::PhysicsWorld::Current()) world->RemoveCollider(*this);
}

physics::Rigidbody* Collider::AttachedRigidbody() const {
  // A parked proxy still exists, so a non-null proxy_ alone does not mean the collider is in
  // physics.
  return proxy_ && !proxy_->parked && proxy_->body ? proxy_->body->rb : nullptr;
}

bool Collider::InPhysics() const {
  return proxy_ && !proxy_->parked && proxy_->role != physics::detail::Role::Refused;
}

void Collider::OnEnable() {
  if (auto* world = physics::PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (proxy_)
    if (auto* world = physics::PhysicsWorld::Current()) world->ParkCollider(*this);
}

}  // namespace platform
