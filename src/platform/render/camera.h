#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace platform::render {

// Which extra images the camera renders for its image effects.
enum class DepthTextureMode { None, Depth, DepthNormals };

// The eye a frame is rendered from: the pose is its object's transform, the lens is here. The camera
// system's brain writes pose and field of view of the main camera every frame.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // metres
  float farClip = 5000.0f;    // metres
  glm::vec4 clearColor{0.45f, 0.62f, 0.85f, 1.0f};
  bool isMain = true;  // the game renders through the first live main camera
  // With anything but None the scene's depth is readable by image effects as "_CameraDepthTexture".
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  // The first live camera marked main, or nullptr.
  static Camera* Main() {
    if (!World::HasCurrent()) return nullptr;
    Camera* c = World::Current().FindObjectOfType<Camera>();
    return c && c->isMain ? c : nullptr;
  }
};

}  // namespace platform::render
