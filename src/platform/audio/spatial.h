#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::audio {

// Where and how the listener hears from, in world space.
struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How a channel at `source` is heard: a gain factor for distance and the direction it comes from.
struct Placement {
  float attenuation = 1;         // 0..1
  glm::vec3 direction{0, 0, 1};  // unit, listener space (x right, y up, z ahead)
};

// Blends flat (blend 0: full level, straight ahead) with fully positioned (blend 1: inverse-distance
// attenuation, 1 within `minDistance` metres, no further fall-off beyond `maxDistance`, heard from the
// source's direction).
Placement Place(const ListenerPose& listener, const glm::vec3& source, float blend, float minDistance,
                float maxDistance);

}  // namespace platform::audio
