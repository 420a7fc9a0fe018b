#pragma once

#include "platform/camera/virtual_camera.h"
#include "platform/core/scene_object.h"

namespace platform::camera {

// A virtual camera at its own transform's pose, optionally turned every frame to face a look-at target.
class FixedVirtualCamera : public VirtualCamera {
 public:
  Ref<SceneObject> lookAt;  // the object aimed at; empty: the camera keeps its own rotation

 protected:
  CameraState Compute(float deltaSeconds, bool snap) override;
};

}  // namespace platform::camera
