/*
 * Links a component's public fields and motion calls to the Bullet body behind record_. While
 * there is no record, velocities live in the pending fields; OnEnable hands them to the body and
 * OnDisable reads them back before the world drops it. Calls that push the body flush changed
 * settings through ApplyNow first and wake it last, because Bullet does not move a sleeping body.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/hierarchy_pose.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace platform::physics {

using detail::ToBt;
using detail::ToGlm;

namespace {

// A NaN or infinity given to Bullet would spread from the velocity into the pose, so callers
// return without touching anything when this is false.
bool Accept(const Rigidbody& rb, const glm::vec3& v, const char* what) {
  if (detail::Finite(v)) return true;
  log::Error(detail::Where(rb.Owner()) + ": Rigidbody: " + what + " must be finite; ignored");
  return false;
}

}  // namespace

void Rigidbody::ApplyNow() {
  if (!record_) return;
  if (auto* world = PhysicsWorld::Current()) world->impl_->ApplySettings(*record_);
}

Rigidbody::~Rigidbody() {
  // A record still present here means the world still holds this body, so it is taken out before
  // the component goes away.
  if (record_)
    if (auto* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  auto* world = PhysicsWorld::Current();
  if (!world) return;
  world->AddBody(*this);
  // Checked after AddBody because only a body with a record can take the velocities; otherwise
  // they stay pending.
  if (record_) {
    record_->body->setLinearVelocity(ToBt(pendingVelocity_));
    record_->body->setAngularVelocity(ToBt(pendingAngularVelocity_));
  }
}

void Rigidbody::OnDisable() {
  if (!record_) return;
  // A body enabled again carries on as it was.
  pendingVelocity_ = Velocity();
  pendingAngularVelocity_ = AngularVelocity();
  // Removal comes last because both velocities above are read through record_.
  if (auto* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
  return record_ ? detail::LinearVelocity(*record_) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Accept(*this, v, "velocity")) return;
  if (!record_) {
    pendingVelocity_ = v;
    return;
  }
  // Settings go in before the velocity: a kinematic body just made dynamic starts from rest, and
  // making that switch afterwards would lose the value set here.
  ApplyNow();
  record_->body->setLinearVelocity(ToBt(v));
  record_->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return record_ ? detail::AngularVelocity(*record_) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!Accept(*this, w, "angular velocity")) return;
  if (!record_) {
    pendingAngularVelocity_ = w;
    return;
  }
  ApplyNow();
  record_->body->setAngularVelocity(ToBt(w));
  record_->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& f) {
  ApplyNow();
  // The kinematic flag is read after ApplyNow, so an isKinematic changed just before this call
  // already counts. Without a record the force is dropped, not kept as a velocity would be.
  if (!record_ || record_->kinematic || !Accept(*this, f, "force")) return;
  record_->body->applyCentralForce(ToBt(f));
  record_->body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint) {
  ApplyNow();
  if (!record_ || record_->kinematic || !Accept(*this, f, "force") ||
      !Accept(*this, worldPoint, "force position"))
    return;
  // Bullet wants the lever from the centre of mass, not a world point. A force of 10 N along +y
  // applied 2 m along +x from the centre gives a torque of 20 N·m about +z.
  record_->body->applyForce(ToBt(f), ToBt(worldPoint) - record_->body->getCenterOfMassPosition());
  record_->body->activate(true);
}

void Rigidbody::AddExplosionForce(float newtons, const glm::vec3& worldOrigin, float radius,
                                  float upwardsModifier) {
  // The negated comparison also turns away a NaN radius.
  if (!(radius > 0.0f) || !std::isfinite(newtons) || !std::isfinite(upwardsModifier) ||
      !Accept(*this, worldOrigin, "explosion origin"))
    return;
  const glm::vec3 center = Owner().GetTransform().Position();
  const float distance = glm::length(center - worldOrigin);
  if (distance > radius) return;
  glm::vec3 away = center - (worldOrigin - glm::vec3(0.0f, upwardsModifier, 0.0f));
  // A body sitting on the blast point is thrown straight up.
  away = glm::length(away) > 1e-6f ? glm::normalize(away) : glm::vec3(0.0f, 1.0f, 0.0f);
  // Falloff uses the distance to the real origin, and only the direction uses the lowered one.
  // With 100 N, radius 10, modifier 4 and a body 3 m along +x, the strength is 70 N and the
  // direction (0.6, 0.8, 0), so the force is (42, 56, 0). AddForce handles kinematic and absent
  // bodies.
  AddForce(away * (newtons * (1.0f - distance / radius)));
}

void Rigidbody::AddImpulse(const glm::vec3& j) {
  ApplyNow();
  if (!record_ || record_->kinematic || !Accept(*this, j, "impulse")) return;
  // Changes the velocity at once, where a force waits for the step: 6 N·s on a 2 kg body adds 3
  // m/s.
  record_->body->applyCentralImpulse(ToBt(j));
  record_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // Kinematic bodies and bodies without a record count as awake.
  return record_ && !record_->kinematic && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (record_) record_->body->activate(true);
}

}  // namespace platform::physics
