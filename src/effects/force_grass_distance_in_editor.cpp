/*
 * Looks up the terrain on its own object at start, then writes the detail distance again each
 * frame, so a value set elsewhere does not last.
 */
#include "effects/force_grass_distance_in_editor.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace game {

void ForceGrassDistanceInEditor::OnStart() {
  terrain = Owner().GetComponent<platform::render::Terrain>();
  if (!terrain) {
    platform::log::Error(Owner().Name() +
                         ": ForceGrassDistanceInEditor: the object is not a terrain; the forced detail "
                         "distance is disabled");
    SetEnabled(false);
  }
}

// The reference is tested on each frame, so an empty one is skipped.
void ForceGrassDistanceInEditor::OnFrame() {
  if (platform::render::Terrain* t = terrain.Get()) t->detailObjectDistance = distance;
}

}  // namespace game
