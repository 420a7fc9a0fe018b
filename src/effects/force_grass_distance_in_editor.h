#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/terrain.h"

namespace game {

// Holds the terrain on its object at a fixed detail object distance, every frame.
class ForceGrassDistanceInEditor : public platform::Component {
 public:
  float distance = 250.0f;  // metres
  platform::Ref<platform::render::Terrain> terrain;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace game
