#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_registry.h"

namespace platform::render {

enum class LightType { Directional, Point };

// A light. The first live directional light is the sun (shining along its object's forward axis);
// the point lights nearest the camera (up to four) light meshes within their range.
class Light : public Component {
 public:
  static constexpr int kMaxPointLights = 4;

  LightType type = LightType::Point;
  float intensity = 1.0f;  // multiplier of colour
  glm::vec3 color{1.0f};
  float range = 10.0f;  // metres, point lights only

  ~Light() override { RenderRegistry<Light>::Remove(this); }

 protected:
  void OnEnable() override { RenderRegistry<Light>::Add(this); }
  void OnDisable() override { RenderRegistry<Light>::Remove(this); }
};

}  // namespace platform::render
