/*
 * At start, replaces wheelCol with the collider found on its own object and clears that collider's
 * motor torque once.
 */
#include "flight/airplane_wheels.h"

#include "platform/core/scene_object.h"

namespace game {

void AirplaneWheels::OnStart() {
  wheelCol = Owner().GetComponent<platform::physics::WheelCollider>();
  InitWheel();
}

void AirplaneWheels::InitWheel() {
  if (wheelCol) wheelCol->motorTorque = 0;
}

}  // namespace game
