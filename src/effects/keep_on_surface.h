#pragma once

#include "platform/core/component.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace game {

// Keeps its object's pivot PivotOffset metres above the ground below it, every frame (one ray).
class KeepOnSurface : public platform::Component {
 public:
  float PivotOffset = 0.0f;  // metres
  float RayOffset = 100.0f;  // metres above the object the ray starts
  platform::physics::LayerMask GroundLayer;
  platform::physics::RaycastHit hit;  // the last hit

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace game
