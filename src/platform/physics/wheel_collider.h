#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace platform::physics {

// Where and how hard a wheel touches the ground (valid until the next physics step).
struct WheelHit {
  glm::vec3 point{0.0f};  // world, metres
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 forwardDir{0.0f};  // rolling direction on the ground
  glm::vec3 sidewaysDir{0.0f};
  float force = 0.0f;            // newtons of suspension load
  float forwardSlip = 0.0f;      // m/s of the ground point along forwardDir
  float sidewaysSlip = 0.0f;     // m/s of the ground point along sidewaysDir
  Collider* collider = nullptr;  // what the wheel stands on
};

// A ray-suspension wheel of the Rigidbody above it. Every physics step it casts a ray down (the
// object's -y) from the object's position plus `center`, over suspensionDistance + radius. On a hit
// a dynamic body is pushed up by the spring and damper and held by rolling, braking and side friction
// along the object's forward (+z) axis; a kinematic body only records the hit. The wheel itself has
// no collision shape and never reports triggers.
class WheelCollider : public Collider {
 public:
  glm::vec3 center{0.0f};            // metres, top of the suspension travel in the object's frame
  float radius = 0.5f;               // metres
  float suspensionDistance = 0.3f;   // metres of travel
  float spring = 35000.0f;           // N/m
  float damper = 4500.0f;            // N·s/m
  float motorTorque = 0.0f;          // N·m about the axle; 0 leaves the wheel free rolling
  float brakeTorque = 0.0f;          // N·m, always opposing the rolling
  float rollingResistance = 0.015f;  // fraction of the load that resists rolling
  float forwardFriction = 1.0f;      // grip coefficient limiting drive and braking force
  float sidewaysFriction = 1.0f;     // grip coefficient limiting side force

  bool IsGrounded() const { return grounded_; }
  // The contact of the last step; false (and `hit` untouched) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Revolutions per minute of the rolling wheel.
  float Rpm() const { return rpm_; }
  // Metres the suspension is compressed (0 fully extended).
  float Compression() const { return compression_; }

 protected:
  ShapeDescription Describe() const override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0.0f;
  float compression_ = 0.0f;
};

}  // namespace platform::physics
