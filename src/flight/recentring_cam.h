#pragma once

#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

// Pins an orbit camera to the orbit angles it had when this component was created.
class RecentringCam : public platform::Component {
 public:
  platform::Ref<platform::camera::OrbitFollowCamera> freeLookCamera;
  bool resetPosY = false;
  float oldCamPosY = 0;
  float oldCamPosX = 0;

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace game
