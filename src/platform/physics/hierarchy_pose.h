#pragma once

#include <cstddef>
#include <string>

#include "platform/physics/bullet_convert.h"

namespace platform {
class SceneObject;
}

namespace platform::physics::detail {

// Where an object is, found by one walk up its parents.
struct HierarchyPose {
  Pose world;
  Pose relative;          // relative to `body` (its unscaled frame), when one was given
  std::size_t chain = 0;  // identifies the chain of ancestors, so re-parenting can be noticed
};

// Composes local position, rotation and scale up to the root. Shear from non-uniform scale under a
// rotation is dropped, as physics shapes cannot carry it.
HierarchyPose WalkPose(const SceneObject& leaf, const SceneObject* body);

// "Scene: Root/Child", to start an error line about an object so its scene file can be found.
std::string Where(const SceneObject& object);

}  // namespace platform::physics::detail
