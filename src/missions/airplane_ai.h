#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// Moves a scenery aircraft with no flight controller: glides towards its target, turns to face it and
// banks while it turns. Holds still within `desiredDistance` of the target.
class AirplaneAI : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;
  float speed = 5;             // metres per second
  float turnSpeed = 5;         // share of the remaining turn taken per second
  float desiredDistance = 10;  // metres
  float maxRollAngle = 45;     // degrees

 protected:
  void OnFrame() override;
};

}  // namespace game
