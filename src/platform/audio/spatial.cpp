/*
 * Converts a source's world position into a gain and a direction as the listener hears them,
 * fading both from flat to positioned by the same blend.
 */
#include "platform/audio/spatial.h"

#include <algorithm>

namespace platform::audio {

Placement Place(const ListenerPose& listener, const glm::vec3& source, float blend, float minDistance,
                float maxDistance) {
  blend = std::clamp(blend, 0.0f, 1.0f);
  // The floor keeps the division below away from zero.
  const float nearest = std::max(minDistance, 0.01f);
  const float farthest = std::max(maxDistance, nearest);
  const glm::vec3 local = glm::inverse(listener.rotation) * (source - listener.position);
  const float distance = glm::length(local);
  // With limits 1 and 10, distance 4 gives 0.25; at blend 0.5 the attenuation is 0.625.
  const float full = nearest / std::clamp(distance, nearest, farthest);

  Placement p;
  p.attenuation = 1.0f + (full - 1.0f) * blend;
  const glm::vec3 ahead(0, 0, 1);
  const glm::vec3 towards = distance > 1e-4f ? local / distance : ahead;
  const glm::vec3 mixed = ahead + (towards - ahead) * blend;
  // Straight behind at half blend cancels out: keep it ahead rather than undefined.
  const float len = glm::length(mixed);
  p.direction = len > 1e-4f ? mixed / len : ahead;
  return p;
}

}  // namespace platform::audio
