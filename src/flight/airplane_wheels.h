#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/wheel_collider.h"

namespace game {

// Keeps a wheel undriven: the jet rolls because its controller moves it, not because a wheel pushes.
class AirplaneWheels : public platform::Component {
 public:
  platform::Ref<platform::physics::WheelCollider> wheelCol;

  void InitWheel();

 protected:
  void OnStart() override;
};

// Marks wheel objects in scene data; it has no behaviour.
class KeepWheelsGrounded : public platform::Component {};

}  // namespace game
