#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

#include "effects/pixel_map.h"

namespace game {

// Scatters objects over the active terrain, optionally weighted by a spawn map (bright areas draw
// more spawns). Called from scene bindings.
class SpawnInArea : public platform::Component {
 public:
  // Spots tried before giving up: a black map or no ground named "Terrain" would otherwise never end.
  static constexpr int kMaxAttempts = 10000;

  std::shared_ptr<PixelMap> SpawnMap;  // optional
  float Offset = 10.0f;                // metres above the terrain's top the ray starts
  float AboveGround = 1.0f;            // metres above the hit the object is put
  bool TerrainOnly = true;             // accept only hits on the object named "Terrain"

  // Places `obj` on a random accepted spot, turned by a random whole number of degrees about world
  // up. False, with one error line and `obj` left where it was, when no terrain is active or no spot
  // is accepted within kMaxAttempts.
  bool RandomPositionOnTerrain(platform::Ref<platform::SceneObject> target);
};

}  // namespace game
