#pragma once

#include "platform/core/component.h"
#include "platform/physics/layers.h"

namespace game {

// Puts its object's pivot PivotOffset metres above the ground below it, once, on its first frame.
class PlaceOnSurfaceAtStart : public platform::Component {
 public:
  float PivotOffset = 0.0f;  // metres
  float RayOffset = 100.0f;  // metres above the object the ray starts
  platform::physics::LayerMask GroundLayer;

 protected:
  void OnStart() override;
};

}  // namespace game
