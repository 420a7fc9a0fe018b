/*
 * Places an object by trial: each attempt draws a random spot on the active terrain, may drop it
 * according to the spawn map, then casts a ray down to find the ground. The first spot to pass
 * every test gets the object. The object is not touched before that, so a failed search has
 * nothing to undo.
 */
#include "effects/spawn_in_area.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/terrain.h"

namespace game {

namespace {

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

bool SpawnInArea::RandomPositionOnTerrain(platform::Ref<platform::SceneObject> target) {
  platform::SceneObject* obj = target.Get();
  namespace random = platform::random;
  using platform::physics::Physics;
  if (!obj) return false;
  const platform::render::Terrain* terrain = platform::render::Terrain::Active();
  if (!terrain) {
    platform::log::Error(Owner().Name() + ": SpawnInArea: no active terrain; " + obj->Name() +
                         " stays where it is");
    return false;
  }
  const glm::vec3 p = terrain->Owner().GetTransform().Position();
  const glm::vec3 s = terrain->size;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const float rx = random::Range(0.0f, s.x);
    const float rz = random::Range(0.0f, s.z);
    if (SpawnMap) {
      // Scales the spot from terrain units to pixels: on a terrain 1000 wide with a map 512 wide,
      // rx = 250 reads column 128.
      const glm::u8vec4 px =
          SpawnMap->GetPixel(RoundHalfEven(rx * static_cast<float>(SpawnMap->Width()) / s.x),
                             RoundHalfEven(rz * static_cast<float>(SpawnMap->Height()) / s.z));
      // Weighted grey value brought to the range 0 to 1; a pixel of (128, 128, 128) gives about
      // 0.5.
      const float luminance = (0.299f * px.r + 0.587f * px.g + 0.114f * px.b) / 255.0f;
      // Black is refused outright, and the brighter a pixel is the more random draws fall below
      // it. A refused spot still uses up an attempt.
      if (!(luminance > 0.0f) || !(random::Value() < luminance)) continue;
    }
    const glm::vec3 origin{p.x + rx, p.y + s.y + Offset, p.z + rz};
    platform::physics::RaycastHit hit;
    if (!Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, std::numeric_limits<float>::infinity(),
                          platform::physics::LayerMask::Everything(), hit))
      continue;
    if (TerrainOnly && (!hit.collider || hit.collider->Owner().Name() != "Terrain")) continue;
    platform::Transform& t = obj->GetTransform();
    // The start height less the hit distance is the ground height. From 110 with a hit at 80 and
    // AboveGround 1, the object lands at 110 - 79 = 31, one metre above the ground at 30.
    t.SetPosition({origin.x, origin.y - (hit.distance - AboveGround), origin.z});
    t.Rotate({0.0f, static_cast<float>(random::Range(0, 360)), 0.0f}, true);
    return true;
  }
  platform::log::Error(Owner().Name() + ": SpawnInArea: no spot accepted in " + std::to_string(kMaxAttempts) +
                       " tries (black spawn map or no ground named Terrain); " + obj->Name() +
                       " stays where it is");
  return false;
}

}  // namespace game
