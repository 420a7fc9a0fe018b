#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace platform::render {

// The look of the world around the meshes: ambient light, fog and sky.
struct Environment {
  glm::vec3 ambientSky{0.42f, 0.48f, 0.58f};     // ambient light from above
  glm::vec3 ambientGround{0.25f, 0.23f, 0.20f};  // ambient light from below
  glm::vec3 fogColor{0.70f, 0.78f, 0.88f};
  float fogDensity = 0.0006f;  // per metre, exponential
  glm::vec3 skyTop{0.22f, 0.42f, 0.78f};
  glm::vec3 skyHorizon{0.70f, 0.80f, 0.92f};
  glm::vec3 skyGround{0.45f, 0.47f, 0.45f};
  float cloudCover = 0.45f;     // 0 clear .. 1 overcast
  float cloudHeight = 1200.0f;  // metres
  float cloudSpeed = 6.0f;      // metres per second of drift
  // Laid over every terrain layer's colour by its alpha: snow or sand on the same island without new
  // splat maps. Alpha 0 leaves the ground as painted.
  glm::vec4 groundCover{1.0f, 1.0f, 1.0f, 0.0f};
};

// Scene data's environment. The first live one counts; with none, Environment's defaults apply.
class RenderSettings : public Component, public Environment {
 public:
  static const Environment& Current() {
    if (World::HasCurrent())
      if (auto* s = World::Current().FindObjectOfType<RenderSettings>()) return *s;
    static const Environment kDefaults;
    return kDefaults;
  }
};

// The device's graphics quality level, 0 (fastest) up; 2 until the app or a setting changes it.
// Main thread only.
inline int& QualityLevelSlot() {
  static int level = 2;
  return level;
}
inline int QualityLevel() {
  return QualityLevelSlot();
}
inline void SetQualityLevel(int level) {
  QualityLevelSlot() = level;
}

}  // namespace platform::render
