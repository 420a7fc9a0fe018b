#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class SimpleAirPlaneController;

// Autopilot: writes a flight controller's stick inputs each frame so it flies its waypoints in turn.
class JetAI : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;
  float senctivity_X = 2;
  float senctivity_Y = 2;
  platform::Ref<SimpleAirPlaneController> controller;
  std::vector<platform::Ref<platform::SceneObject>> checkPoints;
  int currentCheckpoint = 0;
  float waypointDistance = 10;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace game
