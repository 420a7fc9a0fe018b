#pragma once

#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class SimpleAirPlaneController;

// On the main camera rig: narrows the jet camera's view under turbo and shows speed lines when fast.
class SimpleAirplaneCamera : public platform::Component {
 public:
  platform::Ref<SimpleAirPlaneController> airPlaneController;
  platform::Ref<platform::camera::OrbitFollowCamera> freeLook;
  float cameraDefaultFov = 60;
  float cameraTurboFov = 40;
  platform::Ref<platform::SceneObject> windEffect;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace game
