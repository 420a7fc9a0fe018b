#pragma once

#include <glm/glm.hpp>

#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// Places an orbit camera at a fixed world position and aims it at a target when the scene starts.
class InitialFreeLookCameraPosition : public platform::Component {
 public:
  platform::Ref<platform::camera::OrbitFollowCamera> freeLookCamera;
  platform::Ref<platform::SceneObject> desiredLookAtPosition;
  glm::vec3 desiredCameraPosition{0.0f};  // world, metres

 protected:
  void OnStart() override;
};

}  // namespace game
