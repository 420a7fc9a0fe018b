#pragma once

#include "platform/core/scene_object.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace game {

// Casts straight down from `rayOffset` metres above the object against `groundLayer` and, on a hit,
// moves the object so that its pivot is `pivotOffset` metres above the ground. False (the object
// left where it is) when nothing is below.
bool SnapToSurface(platform::SceneObject& object, float pivotOffset, float rayOffset,
                   platform::physics::LayerMask groundLayer, platform::physics::RaycastHit& hit);

// One info line when the object's own layer is among the ground layers, as the ray may then find the
// object itself.
void WarnIfOwnLayerIsGround(const platform::SceneObject& object, platform::physics::LayerMask groundLayer,
                            const char* component);

}  // namespace game
