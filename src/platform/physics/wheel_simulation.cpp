/*
 * Simulates ray-suspended wheels for one physics step, turning the ground found under each into
 * suspension and friction impulses on its body. SimulateWheels runs the passes in a fixed order:
 * place the wheels, test one box per body, cast the rays, record body velocities, then push. The
 * passes share `probes`, which runs parallel to `wheels`, and the wheel fields of each BodyRecord.
 * SetWheelContact receives the outcome for each wheel at the end.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/hierarchy_pose.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/wheel_collider.h"

namespace platform::physics {

using detail::BodyRecord;
using detail::ColliderProxy;
using detail::ToBt;
using detail::ToGlm;
using detail::WheelProbe;

namespace {

// The limit must not be negative, as std::clamp needs its bounds in order; callers build it from
// absolute values or from factors cut off at 0.
float Clamp(float v, float limit) {
  return std::clamp(v, -limit, limit);
}

}  // namespace

// dt must be greater than zero, because PushWheel divides by it.
void PhysicsWorld::Impl::SimulateWheels(float dt) {
  if (wheels.empty()) return;
  for (auto& b : bodies) {
    b->groundedWheels = 0;
    b->wheelBox = false;
    b->wheelLayers = 0;
  }
  probes.resize(wheels.size());
  for (std::size_t i = 0; i < wheels.size(); ++i)
    PlaceWheel(*wheels[i], probes[i]);
  // A craft in the air has nothing under its wheels: one box query per body then spares every ray.
  for (auto& b : bodies)
    if (b->wheelBox) FindWheelGround(*b);
  // Every ray first, so each wheel knows how many share its body's load.
  for (std::size_t i = 0; i < wheels.size(); ++i)
    ProbeWheel(*wheels[i], probes[i]);
  // Velocities are recorded before the first impulse, so each wheel works from the same motion and
  // none reacts to another's push. Splitting corrections by the number of grounded wheels relies
  // on this.
  for (auto& b : bodies) {
    b->wheelLinear = ToBt(detail::LinearVelocity(*b));
    b->wheelAngular = ToBt(detail::AngularVelocity(*b));
  }
  for (std::size_t i = 0; i < wheels.size(); ++i)
    PushWheel(*wheels[i], probes[i], dt);
}

void PhysicsWorld::Impl::PlaceWheel(ColliderProxy& p, WheelProbe& probe) {
  auto& w = static_cast<WheelCollider&>(*p.collider);
  probe = WheelProbe{};
  const detail::HierarchyPose hp = detail::WalkPose(w.Owner(), nullptr);
  const float scale = std::abs(hp.world.scale.y);
  probe.radius = w.radius * scale;
  const float travel = w.suspensionDistance * scale;
  // The comparisons are negated so that NaN fails them too. An early return leaves the probe
  // unposed, which keeps ProbeWheel from casting its ray.
  if (!hp.world.Finite() || !(probe.radius > 0.0f) || !(travel >= 0.0f) || !std::isfinite(travel)) {
    // Logged once per bad spell, not every step; the flag is cleared below when the wheel is valid
    // again.
    if (!p.poseReported)
      log::Error(detail::Where(w.Owner()) +
                 ": WheelCollider: radius must be greater than zero and suspensionDistance not "
                 "negative, with a finite pose; the wheel is left in the air");
    p.poseReported = true;
    return;
  }
  p.poseReported = false;
  probe.posed = true;
  probe.up = hp.world.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  probe.forward = hp.world.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  probe.top = hp.world.position + hp.world.rotation * (hp.world.scale * w.center);
  // The ray must span the travel and the tyre below it: 0.3 m of travel and a radius of 0.5 m give
  // 0.8 m.
  probe.reach = travel + probe.radius;
  if (!p.body) return;
  BodyRecord& b = *p.body;
  const btVector3 top = ToBt(probe.top), bottom = ToBt(probe.top - probe.up * probe.reach);
  btVector3 lo = top, hi = top;
  lo.setMin(bottom);
  hi.setMax(bottom);
  // The body's first wheel starts the box and later ones grow it, until it encloses every ray of
  // that body.
  if (b.wheelBox) {
    lo.setMin(b.wheelLo);
    hi.setMax(b.wheelHi);
  }
  b.wheelLo = lo;
  b.wheelHi = hi;
  b.wheelBox = true;
  b.wheelLayers |= Layers::CollisionMask(p.layer);
}

namespace {

// Stops at the first object a wheel ray of the body may hit.
struct WheelGroundCallback : btBroadphaseAabbCallback {
  const BodyRecord* body = nullptr;
  // Union of the masks of all the body's wheels, so a match may suit only some of them; each ray
  // later uses its own wheel's mask.
  std::uint32_t layers = 0;
  bool found = false;
  bool process(const btBroadphaseProxy* proxy) override {
    if (!found)
      found = PhysicsWorld::Impl::RayMayHit(
          detail::TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layers, false, body);
    return true;
  }
};

}  // namespace

// A coarse filter: finding something only means that the rays are worth casting, while finding
// nothing spares them for the whole body.
void PhysicsWorld::Impl::FindWheelGround(BodyRecord& b) {
  WheelGroundCallback ground;
  ground.body = &b;
  ground.layers = b.wheelLayers;
  QueryBox(b.wheelLo, b.wheelHi, ground);
  b.wheelGround = ground.found;
}

void PhysicsWorld::Impl::ProbeWheel(ColliderProxy& p, WheelProbe& probe) {
  // wheelGround is not reset with the other fields, but a posed wheel with a body has set
  // wheelBox, so FindWheelGround has written it this step. A wheel without a body has no box and
  // goes straight to its ray.
  if (!probe.posed || (p.body && !p.body->wheelGround)) return;
  RaycastHit ray;
  if (!Raycast(probe.top, -probe.up, probe.reach, Layers::CollisionMask(p.layer), false, p.body, ray)) return;
  probe.grounded = true;
  // With a reach of 0.8 m, a hit at 0.6 m means 0.2 m of compression; a hit at full reach means
  // the tyre just touches.
  probe.compression = probe.reach - ray.distance;
  probe.hit.point = ray.point;
  probe.hit.normal = ray.normal;
  probe.hit.collider = ray.collider;
  if (p.body) ++p.body->groundedWheels;
}

void PhysicsWorld::Impl::PushWheel(ColliderProxy& p, WheelProbe& probe, float dt) {
  auto& w = static_cast<WheelCollider&>(*p.collider);
  // A wheel without a body may still be grounded, so its hit is reported even though there is
  // nothing to push.
  if (!probe.grounded || !p.body) {
    // An unloaded wheel slowly stops turning.
    SetWheelContact(w, probe.grounded, probe.hit, w.Rpm() * 0.98f, probe.compression);
    return;
  }
  BodyRecord& b = *p.body;
  btRigidBody& body = *b.body;
  const glm::vec3 com = ToGlm(body.getCenterOfMassPosition());
  const glm::vec3 n = probe.hit.normal;
  // Removing the part along the normal makes drive and braking follow the slope. If almost nothing
  // is left, world +z stands in, since normalizing a near-zero vector would give garbage.
  glm::vec3 f = probe.forward - n * glm::dot(probe.forward, n);
  f = glm::dot(f, f) > 1e-8f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 side = glm::normalize(glm::cross(n, f));
  auto velocityAt = [&](const glm::vec3& point) {
    return ToGlm(b.wheelLinear + b.wheelAngular.cross(ToBt(point - com)));
  };
  const glm::vec3 vPoint = velocityAt(probe.hit.point);
  probe.hit.forwardDir = f;
  probe.hit.sidewaysDir = side;
  probe.hit.forwardSlip = glm::dot(vPoint, f);
  probe.hit.sidewaysSlip = glm::dot(vPoint, side);
  // Derived from ground speed, not from torque: 10 m/s on a 0.5 m radius is about 191 rpm.
  const float rpm = probe.hit.forwardSlip / (2.0f * glm::pi<float>() * probe.radius) * 60.0f;

  if (!b.kinematic && b.inWorld && body.isActive()) {
    const float share = 1.0f / static_cast<float>(std::max(1, b.groundedWheels));
    // Suspension: a spring on the compression and a damper on its speed, pushing only.
    const float compressing = glm::dot(velocityAt(probe.top), -probe.up);
    // The denominator is the speed gained at a point per N·s, so speed divided by it is the
    // impulse that stops the motion there. At 0.001, a wheel with a quarter share and 2 m/s of
    // compression has its damper capped at 500 N·s.
    const float upDenominator = body.computeImpulseDenominator(ToBt(probe.top), ToBt(probe.up));
    float damping = w.damper * compressing * dt;
    // The damper may stop the compressing motion, never reverse it.
    if (upDenominator > 0.0f) damping = Clamp(damping, std::abs(compressing) * share / upDenominator);
    // Rebound makes the damping negative, and the floor at 0 keeps the ground from pulling the
    // body down. Spring 35000, compression 0.1 and dt 0.02 give 70 N·s without damping, a load of
    // 3500 N.
    const float suspension = std::max(0.0f, w.spring * probe.compression * dt + damping);
    const float load = suspension / dt;  // newtons

    // Friction acts at the centre of mass's height, so it steers the body without rolling it over.
    glm::vec3 lever = probe.hit.point - com;
    lever -= probe.up * glm::dot(lever, probe.up);
    const float sideDenominator = body.computeImpulseDenominator(ToBt(com + lever), ToBt(side));
    const float forwardDenominator = body.computeImpulseDenominator(ToBt(com + lever), ToBt(f));
    // The impulse that would cancel this wheel's share of the side slip; the next line limits it
    // to what the load can grip.
    float lateral = sideDenominator > 0.0f ? -probe.hit.sidewaysSlip * share / sideDenominator : 0.0f;
    lateral = Clamp(lateral, std::max(0.0f, w.sidewaysFriction) * load * dt);
    const float stop = forwardDenominator > 0.0f ? -probe.hit.forwardSlip * share / forwardDenominator : 0.0f;
    const float resist =
        (std::max(0.0f, w.brakeTorque) / probe.radius + std::max(0.0f, w.rollingResistance) * load) * dt;
    // Brakes and rolling resistance give at most the impulse that stops the rolling, so they
    // cannot drive the body backwards. The motor's part is added outside that limit, and grip then
    // bounds the sum.
    float longitudinal = w.motorTorque / probe.radius * dt + Clamp(stop, resist);
    longitudinal = Clamp(longitudinal, std::max(0.0f, w.forwardFriction) * load * dt);
    // Spring, torque and friction fields are used unchecked, so a NaN among them is caught here
    // before it reaches the body; hit.force then stays 0.
    if (std::isfinite(suspension) && std::isfinite(lateral) && std::isfinite(longitudinal)) {
      body.applyImpulse(ToBt(probe.up * suspension), ToBt(probe.top - com));
      body.applyImpulse(ToBt(side * lateral + f * longitudinal), ToBt(lever));
      probe.hit.force = load;
    }
  } else if (!b.kinematic) {
    probe.hit.force = w.spring * probe.compression;  // asleep on its springs
  }
  SetWheelContact(w, true, probe.hit, rpm, probe.compression);
}

}  // namespace platform::physics
