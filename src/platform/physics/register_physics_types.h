#pragma once

namespace platform::physics {

// Registers the physics components (bodies, colliders, wheels) with the reflection registry, with
// their fields as scene data sets them. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace platform::physics
